// Shared inside the platform library only: the window objects behind HWND.
#pragma once

#include "winuser.h"

#include <string>
#include <vector>

namespace platform_test {

// A message as a window received it.
struct ReceivedMessage {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    bool posted;
};

}  // namespace platform_test

struct HWND__ {
    enum class Kind { plain, sheet, dialog, button, static_text, edit };
    Kind kind = Kind::plain;
    HWND parent = nullptr;
    std::vector<HWND> children;  // z-order, top first
    int id = 0;
    std::u16string text;
    DWORD style = 0;
    RECT rect{};  // pixels, in the parent's client area
    UINT check = BST_UNCHECKED;
    std::size_t limit = 30000;
    LONG_PTR user_data = 0;
    LONG_PTR message_result = 0;
    DLGPROC procedure = nullptr;
    // Plain windows and sheets keep what they receive (without the pointers' contents).
    std::vector<platform_test::ReceivedMessage> received;
};

namespace platform_internal {

// Creates a window of `kind` as the topmost child of `parent` (may be null).
HWND create_window(HWND__::Kind kind, HWND parent, int id, const std::u16string& text, DWORD style,
                   const RECT& rect);
// Null unless `window` names a live window.
HWND__* live_window(HWND window);
// Destroys the window and its children (WM_DESTROY to dialog procedures, children first).
void destroy_window(HWND window);
void reset_windows();

}  // namespace platform_internal
