// The dialog procedures of the "Preference" (dialog 106) and "Connection" (dialog 107) pages.
//
// Each page gets the shell extension object as its page value at WM_INITDIALOG, with the
// reference AddPages took for it, and keeps it in the dialog's user data. It gives that
// reference back once, at WM_CLOSE or when its window is destroyed, whichever comes first (a
// sheet may destroy its pages without WM_CLOSE), through the object's own Release (which, for
// an aggregated object, is the outer object's), and clears the user data; a page without an
// object (before WM_INITDIALOG, after the release) handles nothing. Settings are loaded when the
// page is created and saved when the sheet applies; a failed save shows string 4000. Applying the
// Connection page always ends with WM_CLOSE posted to the sheet's owner, when it has one. Typing
// in the Connection page does not enable Apply; clicking a Preference check box does.
#include "property_pages.h"

#include "page_procedures.h"

#include "device_settings.h"
#include "module.h"
#include "prsht.h"
#include "server_module.h"
#include "shell_extension.h"

namespace {

using Settings = HRESULT (*)(ShellPropertyExtension*, HWND);

struct ControlText {
    int control;
    UINT string_id;
};

struct PageKind {
    Settings load;
    Settings save;
    const ControlText* texts;
    int text_count;
    bool preference;
};

constexpr UINT kApplyFailedText = 4000;
constexpr int kTextChars = 264;

const ControlText kPreferenceTexts[] = {
    {brenvik::kSrgbCheckBox, 3001},
    {brenvik::kEdgeEraseCheckBox, 3002},
};
const ControlText kConnectionTexts[] = {
    {brenvik::kAddressLabel, 5003},
    {brenvik::kPasswordNote, 5001},
    {brenvik::kPasswordLabel, 5002},
};

const PageKind kPreference = {brenvik::LoadPreferenceSettings, brenvik::SavePreferenceSettings,
                              kPreferenceTexts, 2, true};
const PageKind kConnection = {brenvik::LoadConnectionSettings, brenvik::SaveConnectionSettings,
                              kConnectionTexts, 3, false};

// The shell extension's AddPages takes the procedures from this table.
[[maybe_unused]] const PageProcedures kPrevious =
    InstallPageProcedures({&PreferencePageProc, &ConnectionPageProc});

ShellPropertyExtension* PageObject(HWND window)
{
    return reinterpret_cast<ShellPropertyExtension*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

INT_PTR InitDialog(const PageKind& kind, HWND window, LPARAM lparam)
{
    auto* page = reinterpret_cast<LPPROPSHEETPAGEW>(lparam);
    auto* object =
        page != nullptr ? reinterpret_cast<ShellPropertyExtension*>(page->lParam) : nullptr;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    if (object != nullptr) {
        kind.load(object, window);
    }
    for (int i = 0; i < kind.text_count; ++i) {
        WCHAR text[kTextChars] = {};
        LoadStringW(GetServerModule().Instance(), kind.texts[i].string_id, text, kTextChars);
        SetDlgItemTextW(window, kind.texts[i].control, text);
    }
    return TRUE;
}

INT_PTR Notify(const PageKind& kind, ShellPropertyExtension* object, HWND window, LPARAM lparam)
{
    auto* header = reinterpret_cast<LPNMHDR>(lparam);
    const UINT code = header != nullptr ? header->code : 0;
    SetWindowLongPtrW(window, DWLP_MSGRESULT, PSNRET_NOERROR);
    if (code == PSN_KILLACTIVE) {
        return TRUE;
    }
    if (code != PSN_APPLY) {
        return FALSE;
    }
    if (FAILED(kind.save(object, window))) {
        WCHAR text[kTextChars] = {};
        LoadStringW(GetServerModule().Instance(), kApplyFailedText, text, kTextChars);
        MessageBoxW(window, text, nullptr, MB_ICONERROR);
    }
    if (!kind.preference) {
        if (HWND owner = GetParent(GetParent(window))) {
            PostMessageW(owner, WM_CLOSE, 0, 0);
        }
    }
    return TRUE;
}

INT_PTR Command(const PageKind& kind, HWND window, WPARAM wparam)
{
    if (!kind.preference) {
        return TRUE;
    }
    const int control = LOWORD(wparam);
    if (HIWORD(wparam) == BN_CLICKED &&
        (control == brenvik::kSrgbCheckBox || control == brenvik::kEdgeEraseCheckBox)) {
        SendMessageW(GetParent(window), PSM_CHANGED, reinterpret_cast<WPARAM>(window), 0);
        return TRUE;
    }
    return FALSE;
}

INT_PTR PageProc(const PageKind& kind, HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG) {
        return InitDialog(kind, window, lparam);
    }
    ShellPropertyExtension* object = PageObject(window);
    if (object == nullptr) {
        return FALSE;
    }
    switch (message) {
    case WM_NOTIFY:
        return Notify(kind, object, window, lparam);
    case WM_COMMAND:
        return Command(kind, window, wparam);
    case WM_CLOSE:
    case WM_DESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        object->Release();
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR PreferencePageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return PageProc(kPreference, window, message, wparam, lparam);
}

INT_PTR ConnectionPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return PageProc(kConnection, window, message, wparam, lparam);
}
