// Property-sheet pages: their description, creation and destruction, the add-page callback
// through which a sheet extension hands pages to its host, and the sheet's notifications.
#pragma once

#include "winuser.h"

struct PROPSHEETPAGEW;
using LPPROPSHEETPAGEW = PROPSHEETPAGEW*;
using LPCPROPSHEETPAGEW = const PROPSHEETPAGEW*;

// The page's own callback (PSP_USECALLBACK): PSPCB_ADDREF when the page is created,
// PSPCB_CREATE before its dialog is (0 refuses the dialog), PSPCB_RELEASE when it is destroyed.
using LPFNPSPCALLBACKW = UINT (*)(HWND window, UINT message, LPPROPSHEETPAGEW page);

struct PROPSHEETPAGEW {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    LPCWSTR pszTemplate;  // a MAKEINTRESOURCEW id or a name
    HICON hIcon;
    LPCWSTR pszTitle;
    DLGPROC pfnDlgProc;
    LPARAM lParam;
    LPFNPSPCALLBACKW pfnCallback;
    UINT* pcRefParent;
};

struct _PSP;
using HPROPSHEETPAGE = _PSP*;

// The host's add-page callback: TRUE when it took the page.
using LPFNADDPROPSHEETPAGE = BOOL (*)(HPROPSHEETPAGE page, LPARAM value);

inline constexpr DWORD PSP_DEFAULT = 0x00000000;
inline constexpr DWORD PSP_USETITLE = 0x00000008;
inline constexpr DWORD PSP_USECALLBACK = 0x00000080;
inline constexpr UINT PSPCB_ADDREF = 0;
inline constexpr UINT PSPCB_RELEASE = 1;
inline constexpr UINT PSPCB_CREATE = 2;

// Notifications (WM_NOTIFY codes) and results.
inline constexpr UINT PSN_FIRST = 0u - 200u;
inline constexpr UINT PSN_SETACTIVE = PSN_FIRST - 0;
inline constexpr UINT PSN_KILLACTIVE = PSN_FIRST - 1;
inline constexpr UINT PSN_APPLY = PSN_FIRST - 2;
inline constexpr UINT PSN_RESET = PSN_FIRST - 3;
inline constexpr LONG_PTR PSNRET_NOERROR = 0;
inline constexpr LONG_PTR PSNRET_INVALID = 1;

struct PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam;
};

// Messages to the sheet.
inline constexpr UINT PSM_CHANGED = WM_USER + 104;
inline constexpr UINT PSM_UNCHANGED = WM_USER + 109;

// Copies the description (and a PSP_USETITLE title); null when dwSize is too small, there is no
// dialog procedure, or the instance is null. A page is destroyed by its host, or by
// DestroyPropertySheetPage when no host took it.
HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW page);
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);
