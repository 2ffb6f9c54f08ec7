// Debug output: each call appends one string to the platform's debugger-output sink.
#pragma once

#include "wintypes.h"

void OutputDebugStringW(LPCWSTR text);
void OutputDebugStringA(LPCSTR text);
