// Windows, controls, sent and posted messages, window data and the message box (see winuser.h).
#include "window_internal.h"

#include "last_error.h"
#include "sheet_host.h"

#include <algorithm>
#include <deque>
#include <set>

namespace {

struct Posted {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

struct State {
    std::set<HWND> windows;
    std::deque<Posted> queue;
    std::vector<platform_test::MessageBoxRecord> message_boxes;
};

State& state()
{
    static State s;
    return s;
}

HWND__* fail_window()
{
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

HWND__* window_of(HWND window)
{
    HWND__* w = platform_internal::live_window(window);
    return w != nullptr ? w : fail_window();
}

LRESULT copy_text(const std::u16string& text, WPARAM chars, LPARAM buffer)
{
    auto* out = reinterpret_cast<LPWSTR>(buffer);
    if (out == nullptr || chars == 0) {
        return 0;
    }
    const std::size_t n = std::min<std::size_t>(text.size(), chars - 1);
    std::copy_n(text.begin(), n, out);
    out[n] = u'\0';
    return static_cast<LRESULT>(n);
}

// Handling that every kind of window shares: its text.
bool text_message(HWND__& w, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result)
{
    switch (message) {
    case WM_SETTEXT: {
        auto text = reinterpret_cast<LPCWSTR>(lparam);
        w.text = text != nullptr ? std::u16string(text) : std::u16string();
        result = TRUE;
        return true;
    }
    case WM_GETTEXT:
        result = copy_text(w.text, wparam, lparam);
        return true;
    case WM_GETTEXTLENGTH:
        result = static_cast<LRESULT>(w.text.size());
        return true;
    default:
        return false;
    }
}

LRESULT control_message(HWND__& w, UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (text_message(w, message, wparam, lparam, result)) {
        return result;
    }
    if (w.kind == HWND__::Kind::button) {
        if (message == BM_GETCHECK) {
            return w.check;
        }
        if (message == BM_SETCHECK) {
            w.check = wparam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
            return 0;
        }
    }
    if (w.kind == HWND__::Kind::edit) {
        if (message == EM_LIMITTEXT) {
            w.limit = wparam == 0 ? 0x7FFFFFFE : wparam;
            return 0;
        }
        if (message == EM_GETLIMITTEXT) {
            return static_cast<LRESULT>(w.limit);
        }
    }
    return 0;
}

LRESULT deliver(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool posted)
{
    HWND__* w = window_of(window);
    if (w == nullptr) {
        return 0;
    }
    switch (w->kind) {
    case HWND__::Kind::dialog:
        return w->procedure != nullptr ? w->procedure(window, message, wparam, lparam) : FALSE;
    case HWND__::Kind::plain:
    case HWND__::Kind::sheet: {
        w->received.push_back({message, wparam, lparam, posted});
        LRESULT result = 0;
        text_message(*w, message, wparam, lparam, result);
        return result;
    }
    default:
        return control_message(*w, message, wparam, lparam);
    }
}

HWND__* item_of(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? platform_internal::live_window(item) : nullptr;
}

}  // namespace

namespace platform_internal {

HWND create_window(HWND__::Kind kind, HWND parent, int id, const std::u16string& text, DWORD style,
                   const RECT& rect)
{
    HWND w = new HWND__;
    w->kind = kind;
    w->parent = live_window(parent);
    w->id = id;
    w->text = text;
    w->style = style;
    w->rect = rect;
    if (w->parent != nullptr) {
        w->parent->children.push_back(w);
    }
    state().windows.insert(w);
    return w;
}

HWND__* live_window(HWND window)
{
    return window != nullptr && state().windows.count(window) != 0 ? window : nullptr;
}

void destroy_window(HWND window)
{
    HWND__* w = live_window(window);
    if (w == nullptr) {
        return;
    }
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        destroy_window(child);
    }
    if (w->kind == HWND__::Kind::dialog && w->procedure != nullptr) {
        w->procedure(window, WM_DESTROY, 0, 0);
    }
    if (HWND__* parent = live_window(w->parent)) {
        std::erase(parent->children, window);
    }
    state().windows.erase(window);
    std::erase_if(state().queue, [window](const Posted& p) { return p.window == window; });
    delete w;
}

void reset_windows()
{
    while (!state().windows.empty()) {
        HWND top = *state().windows.begin();
        while (live_window(top->parent) != nullptr) {
            top = top->parent;
        }
        top->procedure = nullptr;
        destroy_window(top);
    }
    state() = State{};
}

}  // namespace platform_internal

LRESULT SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return deliver(window, message, wparam, lparam, false);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (window_of(window) == nullptr) {
        return FALSE;
    }
    state().queue.push_back({window, message, wparam, lparam});
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    return platform_internal::live_window(window) != nullptr ? TRUE : FALSE;
}

HWND GetParent(HWND window)
{
    HWND__* w = window_of(window);
    return w != nullptr ? platform_internal::live_window(w->parent) : nullptr;
}

HWND GetDlgItem(HWND dialog, int id)
{
    HWND__* w = window_of(dialog);
    if (w == nullptr) {
        return nullptr;
    }
    for (HWND child : w->children) {
        if (child->id == id) {
            return child;
        }
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(HWND window)
{
    HWND__* w = window_of(window);
    return w != nullptr ? w->id : 0;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam)
{
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? SendMessageW(item, message, wparam, lparam) : 0;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text)
{
    if (window_of(window) == nullptr) {
        return FALSE;
    }
    return static_cast<BOOL>(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextW(HWND window, LPWSTR buffer, int chars)
{
    HWND__* w = window_of(window);
    if (w == nullptr || buffer == nullptr || chars <= 0) {
        return 0;
    }
    return static_cast<int>(
        copy_text(w->text, static_cast<WPARAM>(chars), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND window)
{
    HWND__* w = window_of(window);
    return w != nullptr ? static_cast<int>(w->text.size()) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int chars)
{
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) {
        if (buffer != nullptr && chars > 0) {
            buffer[0] = u'\0';
        }
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(item, buffer, chars));
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND__* item = item_of(dialog, id);
    return item != nullptr && item->kind == HWND__::Kind::button ? item->check : BST_UNCHECKED;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND__* item = item_of(dialog, id);
    if (item == nullptr || item->kind != HWND__::Kind::button) {
        return FALSE;
    }
    SendMessageW(item, BM_SETCHECK, check, 0);
    return TRUE;
}

BOOL ShowWindow(HWND window, int command)
{
    HWND__* w = window_of(window);
    if (w == nullptr) {
        return FALSE;
    }
    const BOOL was_visible = (w->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
    if (command == SW_HIDE) {
        w->style &= ~WS_VISIBLE;
    } else {
        w->style |= WS_VISIBLE;
    }
    return was_visible;
}

BOOL IsWindowVisible(HWND window)
{
    HWND__* w = platform_internal::live_window(window);
    if (w == nullptr) {
        return FALSE;
    }
    for (; w != nullptr; w = platform_internal::live_window(w->parent)) {
        if ((w->style & WS_VISIBLE) == 0) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    HWND__* w = window_of(window);
    if (w == nullptr) {
        return FALSE;
    }
    const BOOL was_disabled = (w->style & WS_DISABLED) != 0 ? TRUE : FALSE;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
    }
    return was_disabled;
}

BOOL IsWindowEnabled(HWND window)
{
    HWND__* w = window_of(window);
    return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND window, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    HWND__* w = window_of(window);
    if (w == nullptr) {
        return FALSE;
    }
    if ((flags & SWP_NOZORDER) == 0 && after != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const LONG width = w->rect.right - w->rect.left;
    const LONG height = w->rect.bottom - w->rect.top;
    if ((flags & SWP_NOMOVE) == 0) {
        w->rect.left = x;
        w->rect.top = y;
    }
    w->rect.right = w->rect.left + ((flags & SWP_NOSIZE) != 0 ? width : cx);
    w->rect.bottom = w->rect.top + ((flags & SWP_NOSIZE) != 0 ? height : cy);
    return TRUE;
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0) {
        return -1;
    }
    long long product = static_cast<long long>(number) * numerator;
    long long divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    // Rounded half away from zero.
    const long long quotient =
        product >= 0 ? (product + divisor / 2) / divisor : -((-product + divisor / 2) / divisor);
    if (quotient > 0x7FFFFFFF || quotient < -0x7FFFFFFFLL - 1) {
        return -1;
    }
    return static_cast<int>(quotient);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    HWND__* w = window_of(dialog);
    if (w == nullptr || w->kind != HWND__::Kind::dialog || rect == nullptr) {
        return FALSE;
    }
    rect->left = MulDiv(rect->left, 6, 4);
    rect->right = MulDiv(rect->right, 6, 4);
    rect->top = MulDiv(rect->top, 13, 8);
    rect->bottom = MulDiv(rect->bottom, 13, 8);
    return TRUE;
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    HWND__* w = window_of(window);
    if (w == nullptr) {
        return 0;
    }
    LONG_PTR* slot = nullptr;
    if (index == GWLP_USERDATA) {
        slot = &w->user_data;
    } else if (index == DWLP_MSGRESULT && w->kind == HWND__::Kind::dialog) {
        slot = &w->message_result;
    }
    if (slot == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const LONG_PTR previous = *slot;
    *slot = value;
    SetLastError(0);
    return previous;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index)
{
    HWND__* w = window_of(window);
    if (w == nullptr) {
        return 0;
    }
    if (index == GWLP_USERDATA) {
        return w->user_data;
    }
    if (index == GWLP_ID) {
        return w->id;
    }
    if (index == DWLP_MSGRESULT && w->kind == HWND__::Kind::dialog) {
        return w->message_result;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    platform_test::MessageBoxRecord record;
    record.owner = owner;
    record.text = text != nullptr ? std::u16string(text) : std::u16string();
    if (caption != nullptr) {
        record.caption = std::u16string(caption);
    }
    record.type = type;
    state().message_boxes.push_back(record);
    return IDOK;
}

namespace platform_test {

std::vector<ReceivedMessage> received_messages(HWND window)
{
    HWND__* w = platform_internal::live_window(window);
    return w != nullptr ? w->received : std::vector<ReceivedMessage>{};
}

std::vector<MessageBoxRecord> message_boxes()
{
    return state().message_boxes;
}

RECT window_rect(HWND window)
{
    HWND__* w = platform_internal::live_window(window);
    return w != nullptr ? w->rect : RECT{};
}

std::vector<int> child_ids(HWND parent)
{
    std::vector<int> ids;
    if (HWND__* w = platform_internal::live_window(parent)) {
        for (HWND child : w->children) {
            ids.push_back(child->id);
        }
    }
    return ids;
}

HWND create_plain_window(HWND parent)
{
    return platform_internal::create_window(HWND__::Kind::plain, parent, 0, u"", WS_VISIBLE,
                                            RECT{});
}

BOOL destroy_plain_window(HWND window)
{
    if (platform_internal::live_window(window) == nullptr) {
        return FALSE;
    }
    platform_internal::destroy_window(window);
    return TRUE;
}

std::size_t dispatch_posted_messages()
{
    std::size_t delivered = 0;
    while (!state().queue.empty()) {
        const Posted p = state().queue.front();
        state().queue.pop_front();
        deliver(p.window, p.message, p.wparam, p.lparam, true);
        ++delivered;
    }
    return delivered;
}

std::size_t posted_messages_waiting()
{
    return state().queue.size();
}

int live_windows()
{
    return static_cast<int>(state().windows.size());
}

}  // namespace platform_test
