// The dialog procedures of the "Preference" (dialog 106) and "Connection" (dialog 107) pages.
// They install themselves in the table of page_procedures.h when the module starts.
#pragma once

#include "winuser.h"

INT_PTR PreferencePageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR ConnectionPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
