// Property-sheet pages and the test host that drives a sheet (see prsht.h, sheet_host.h).
#include "sheet_host.h"

#include "codepage.h"
#include "dialog_template.h"
#include "heapapi.h"
#include "last_error.h"
#include "platform_internal.h"
#include "sleep.h"
#include "winsvc.h"

#include <algorithm>
#include <set>

struct _PSP {
    PROPSHEETPAGEW description;
    std::u16string title;
    std::u16string template_name;
};

namespace {

std::set<HPROPSHEETPAGE>& live_pages()
{
    static std::set<HPROPSHEETPAGE> pages;
    return pages;
}

bool is_live(HPROPSHEETPAGE page)
{
    return page != nullptr && live_pages().count(page) != 0;
}

bool uses_callback(HPROPSHEETPAGE page)
{
    return (page->description.dwFlags & PSP_USECALLBACK) != 0 &&
           page->description.pfnCallback != nullptr;
}

}  // namespace

HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW page)
{
    if (page == nullptr || page->dwSize < sizeof(PROPSHEETPAGEW) || page->pfnDlgProc == nullptr ||
        page->hInstance == nullptr || page->pszTemplate == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* copy = new _PSP{*page, std::u16string(), std::u16string()};
    if ((page->dwFlags & PSP_USETITLE) != 0 && page->pszTitle != nullptr) {
        copy->title = page->pszTitle;
        copy->description.pszTitle = copy->title.c_str();
    }
    if ((reinterpret_cast<ULONG_PTR>(page->pszTemplate) >> 16) != 0) {
        copy->template_name = page->pszTemplate;
        copy->description.pszTemplate = copy->template_name.c_str();
    }
    live_pages().insert(copy);
    if (uses_callback(copy)) {
        copy->description.pfnCallback(nullptr, PSPCB_ADDREF, &copy->description);
    }
    return copy;
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page)
{
    if (!is_live(page)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (uses_callback(page)) {
        page->description.pfnCallback(nullptr, PSPCB_RELEASE, &page->description);
    }
    live_pages().erase(page);
    delete page;
    return TRUE;
}

namespace platform_internal {

void reset_windows_and_services()
{
    reset_windows();
    for (HPROPSHEETPAGE page : live_pages()) {
        delete page;
    }
    live_pages().clear();
    platform_test::services_clear();
    platform_test::clear_heap_counters();
    platform_test::set_clock(nullptr);
    platform_test::default_clock().reset();
    platform_test::set_ansi_code_page(1252);
}

}  // namespace platform_internal

namespace platform_test {

int live_property_pages()
{
    return static_cast<int>(live_pages().size());
}

PropertySheetHost::PropertySheetHost(bool with_owner)
{
    if (with_owner) {
        owner_ = create_plain_window(nullptr);
    }
}

PropertySheetHost::~PropertySheetHost()
{
    close();
    destroy_plain_window(owner_);
}

LPFNADDPROPSHEETPAGE PropertySheetHost::add_page_callback() const
{
    return &PropertySheetHost::add_page;
}

LPARAM PropertySheetHost::add_page_value()
{
    return reinterpret_cast<LPARAM>(this);
}

void PropertySheetHost::refuse_page(std::size_t index)
{
    refused_.push_back(index);
}

BOOL PropertySheetHost::add_page(HPROPSHEETPAGE page, LPARAM value)
{
    auto* host = reinterpret_cast<PropertySheetHost*>(value);
    const std::size_t index = host->offered_++;
    if (!is_live(page) || std::count(host->refused_.begin(), host->refused_.end(), index) != 0) {
        return FALSE;
    }
    host->pages_.push_back(page);
    return TRUE;
}

HWND PropertySheetHost::page(std::size_t index) const
{
    return index < dialogs_.size() ? platform_internal::live_window(dialogs_[index]) : nullptr;
}

std::u16string PropertySheetHost::title(std::size_t index) const
{
    return index < pages_.size() ? pages_[index]->title : std::u16string();
}

bool PropertySheetHost::show()
{
    if (sheet_ != nullptr) {
        return false;
    }
    sheet_ =
        platform_internal::create_window(HWND__::Kind::sheet, owner_, 0, u"", WS_VISIBLE, RECT{});
    bool all = true;
    for (HPROPSHEETPAGE p : pages_) {
        PROPSHEETPAGEW& description = p->description;
        HWND dialog = nullptr;
        const bool allowed =
            !uses_callback(p) || description.pfnCallback(nullptr, PSPCB_CREATE, &description) != 0;
        auto layout = allowed ? platform_internal::load_dialog_template(description.hInstance,
                                                                        description.pszTemplate)
                              : std::nullopt;
        if (layout) {
            dialog =
                platform_internal::create_dialog_window(*layout, sheet_, description.pfnDlgProc);
        }
        dialogs_.push_back(dialog);
        if (dialog == nullptr) {
            all = false;
            continue;
        }
        dialog->text = p->title;
        ShowWindow(dialog, SW_SHOW);
        EnableWindow(dialog, TRUE);
        SendMessageW(dialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&description));
    }
    active_ = 0;
    if (page(0) != nullptr) {
        notify(0, PSN_SETACTIVE, 0);
    }
    applied_at_ = received_messages(sheet_).size();
    return all;
}

LONG_PTR PropertySheetHost::notify(std::size_t index, UINT code, LPARAM lparam)
{
    HWND dialog = page(index);
    if (dialog == nullptr) {
        return PSNRET_NOERROR;
    }
    PSHNOTIFY notification{{sheet_, 0, code}, lparam};
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
    SendMessageW(dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notification));
    return page(index) != nullptr ? GetWindowLongPtrW(dialog, DWLP_MSGRESULT) : PSNRET_NOERROR;
}

bool PropertySheetHost::select(std::size_t index)
{
    if (page(index) == nullptr) {
        return false;
    }
    if (notify(active_, PSN_KILLACTIVE, 0) != 0) {
        return false;
    }
    active_ = index;
    notify(active_, PSN_SETACTIVE, 0);
    return true;
}

bool PropertySheetHost::click(std::size_t index, int control)
{
    HWND dialog = page(index);
    HWND item = dialog != nullptr ? GetDlgItem(dialog, control) : nullptr;
    if (item == nullptr || !IsWindowVisible(item) || !IsWindowEnabled(item)) {
        return false;
    }
    HWND__* w = platform_internal::live_window(item);
    if (w->kind == HWND__::Kind::button && (w->style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        w->check = w->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(item));
    return true;
}

bool PropertySheetHost::type(std::size_t index, int control, const std::u16string& text)
{
    HWND dialog = page(index);
    HWND item = dialog != nullptr ? GetDlgItem(dialog, control) : nullptr;
    HWND__* w = platform_internal::live_window(item);
    if (w == nullptr || w->kind != HWND__::Kind::edit || !IsWindowVisible(item) ||
        !IsWindowEnabled(item)) {
        return false;
    }
    w->text = text.substr(0, w->limit);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control), EN_CHANGE),
                 reinterpret_cast<LPARAM>(item));
    return true;
}

bool PropertySheetHost::apply()
{
    if (sheet_ == nullptr) {
        return false;
    }
    if (notify(active_, PSN_KILLACTIVE, 0) != 0) {
        return false;
    }
    bool all = true;
    for (std::size_t i = 0; i < dialogs_.size(); ++i) {
        all = notify(i, PSN_APPLY, FALSE) == PSNRET_NOERROR && all;
    }
    dispatch_posted_messages();
    applied_at_ = received_messages(sheet_).size();
    return all;
}

bool PropertySheetHost::apply_enabled() const
{
    const std::vector<ReceivedMessage> received = received_messages(sheet_);
    bool enabled = false;
    for (std::size_t i = applied_at_; i < received.size(); ++i) {
        if (received[i].message == PSM_CHANGED) {
            enabled = true;
        } else if (received[i].message == PSM_UNCHANGED) {
            enabled = false;
        }
    }
    return enabled;
}

void PropertySheetHost::close()
{
    for (std::size_t i = 0; i < dialogs_.size(); ++i) {
        if (HWND dialog = page(i)) {
            SendMessageW(dialog, WM_CLOSE, 0, 0);
        }
    }
    destroy();
}

void PropertySheetHost::destroy()
{
    platform_internal::destroy_window(sheet_);
    sheet_ = nullptr;
    dialogs_.clear();
    for (HPROPSHEETPAGE p : pages_) {
        DestroyPropertySheetPage(p);
    }
    pages_.clear();
}

}  // namespace platform_test
