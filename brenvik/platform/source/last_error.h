// The calling thread's last Win32 error code.
#pragma once

#include "wintypes.h"

DWORD GetLastError();
void SetLastError(DWORD error);
