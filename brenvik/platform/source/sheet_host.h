// The platform's test interface for windows, and a host that drives a property sheet the way
// the shell does: it hands its add-page callback to an extension, shows the sheet (every page's
// dialog is created from its template and receives WM_INITDIALOG), lets tests click check boxes
// and type into edits as a user would, applies (PSN_KILLACTIVE to the active page, then
// PSN_APPLY to every page, then the posted messages are dispatched) and closes the sheet
// (WM_CLOSE to every page, then the windows and pages are destroyed).
#pragma once

#include "prsht.h"
#include "window_internal.h"

#include <optional>
#include <string>
#include <vector>

namespace platform_test {

// --- Windows
std::vector<ReceivedMessage> received_messages(HWND window);
struct MessageBoxRecord {
    HWND owner;
    std::u16string text;
    std::optional<std::u16string> caption;
    UINT type;
};
std::vector<MessageBoxRecord> message_boxes();
// The window's rectangle in pixels of its parent's client area.
RECT window_rect(HWND window);
// Control ids of the children in z-order, top first.
std::vector<int> child_ids(HWND parent);
// A window that only records what it receives (an owner, for example).
HWND create_plain_window(HWND parent);
BOOL destroy_plain_window(HWND window);
// Delivers the queued posted messages in order (also those posted meanwhile); returns how many.
std::size_t dispatch_posted_messages();
std::size_t posted_messages_waiting();
int live_windows();
// Property-sheet pages created and not yet destroyed.
int live_property_pages();

// --- The sheet host
class PropertySheetHost {
public:
    // With an owner window the sheet is its child (as under the shell); without, it has no parent.
    explicit PropertySheetHost(bool with_owner = true);
    ~PropertySheetHost();
    PropertySheetHost(const PropertySheetHost&) = delete;
    PropertySheetHost& operator=(const PropertySheetHost&) = delete;

    // What the host passes to the extension's AddPages.
    LPFNADDPROPSHEETPAGE add_page_callback() const;
    LPARAM add_page_value();
    // The callback answers FALSE for the page offered at `index` (0 the first).
    void refuse_page(std::size_t index);
    std::size_t pages_offered() const { return offered_; }
    std::size_t page_count() const { return pages_.size(); }

    // Creates the sheet and every page's dialog; false when a page cannot be created (missing
    // template, refused by its callback).
    bool show();
    HWND owner() const { return owner_; }
    HWND sheet() const { return sheet_; }
    HWND page(std::size_t index) const;
    std::u16string title(std::size_t index) const;
    // Makes another page the active one (PSN_KILLACTIVE to the old, PSN_SETACTIVE to the new);
    // false when the old page refuses to be left.
    bool select(std::size_t index);

    // A click on a control the user can reach (visible and enabled): an auto check box toggles.
    // The page receives WM_COMMAND with BN_CLICKED. False when the control cannot be clicked.
    bool click(std::size_t page, int control);
    // Replaces an edit's text as typing would (cut to its text limit); the page receives
    // WM_COMMAND with EN_CHANGE. False when the control cannot be typed into.
    bool type(std::size_t page, int control, const std::u16string& text);
    // The Apply button. True when every page answered PSNRET_NOERROR.
    bool apply();
    // Whether a page has sent PSM_CHANGED since the sheet was shown or last applied.
    bool apply_enabled() const;
    // Closes the sheet: WM_CLOSE to every page, then the windows and pages are destroyed. Also
    // done by the destructor.
    void close();
    // Destroys the sheet's windows and pages without WM_CLOSE, as some sheets do.
    void destroy();

private:
    static BOOL add_page(HPROPSHEETPAGE page, LPARAM value);
    LONG_PTR notify(std::size_t index, UINT code, LPARAM lparam);

    HWND owner_ = nullptr;
    HWND sheet_ = nullptr;
    std::vector<HPROPSHEETPAGE> pages_;
    std::vector<HWND> dialogs_;
    std::vector<std::size_t> refused_;
    std::size_t offered_ = 0;
    std::size_t active_ = 0;
    std::size_t applied_at_ = 0;  // sheet messages received when last shown or applied
};

}  // namespace platform_test
