// The sheet host drives pages built from a module's dialog templates the way the shell does:
// pages handed over through the add-page callback, shown with WM_INITDIALOG, clicked, typed
// into, applied and closed.
#include <gtest/gtest.h>

#include <string>

#include "module.h"
#include "platform_test.h"
#include "sheet_host.h"

namespace {

// The two buttons differ in one style bit, 0x08000000 (WS_DISABLED), which makes 1001 the control
// that must refuse clicks.
const char kDialog[] = "DIALOG 0 0 210 154 0x48C00040 \"Sample\" \"MS Shell Dlg\" 8\n"
                       "CONTROL 1000 BUTTON 24 24 119 14 0x50010003 \"Box\"\n"
                       "CONTROL 1001 BUTTON 24 45 119 14 0x58010003 \"Disabled box\"\n"
                       "CONTROL 1014 EDIT 10 18 193 14 0x50810080 \"\"\n";

// The size leaves out the literal's terminator, so the template text ends after its last line.
const ResourceEntry kEntries[] = {
    {RT_DIALOG_ID, nullptr, 106, nullptr, LANG_ENGLISH_US, reinterpret_cast<const BYTE*>(kDialog),
     sizeof kDialog - 1},
};
const ResourceDirectory kResources = {kEntries, 1};

// One message as the page procedure saw it. Fields that do not apply to the message stay 0;
// page_value is filled only for WM_INITDIALOG.
struct Seen {
    HWND window;
    UINT message;
    UINT code;  // of WM_NOTIFY, or the WM_COMMAND notification
    LPARAM page_value;
};
// Global because the dialog procedure is a plain function with no access to the fixture. SetUp
// restores both variables, so no test sees another's messages.
std::vector<Seen> seen;
LONG_PTR apply_result = PSNRET_NOERROR;

// Stands in for an extension's page: it records its messages, answers an apply with apply_result
// and reports each command as a change.
INT_PTR page_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    Seen s{window, message, 0, 0};
    if (message == WM_INITDIALOG) {
        // WM_INITDIALOG carries the page description, whose lParam is the value given to
        // make_page. It tells apart pages that share this procedure.
        s.page_value = reinterpret_cast<LPPROPSHEETPAGEW>(lparam)->lParam;
    } else if (message == WM_NOTIFY) {
        s.code = reinterpret_cast<LPNMHDR>(lparam)->code;
        if (s.code == PSN_APPLY) {
            // The return value of a dialog procedure only says that the message was handled, so
            // the answer to PSN_APPLY is passed through DWLP_MSGRESULT.
            SetWindowLongPtrW(window, DWLP_MSGRESULT, apply_result);
            // The page's parent is the sheet and the sheet's parent is the owner, so this is
            // posted to the owner window.
            PostMessageW(GetParent(GetParent(window)), WM_CLOSE, 0, 0);
        }
    } else if (message == WM_COMMAND) {
        s.code = HIWORD(wparam);
        // Tells the sheet that the page has unsaved changes, which is what enables Apply after a
        // click or typing.
        SendMessageW(GetParent(window), PSM_CHANGED, reinterpret_cast<WPARAM>(window), 0);
    }
    seen.push_back(s);
    return message == WM_INITDIALOG || message == WM_NOTIFY || message == WM_COMMAND;
}

class SheetHost : public testing::Test {
protected:
    void SetUp() override
    {
        platform_test::reset();
        seen.clear();
        apply_result = PSNRET_NOERROR;
        instance_ = platform_test::attach_module(u"C:\\pages.dll", &kResources);
    }
    void TearDown() override
    {
        // Checked after the test body has ended, when a host local to it is already destroyed and
        // must have released its pages.
        EXPECT_EQ(platform_test::live_property_pages(), 0);
        platform_test::detach_module(instance_);
        platform_test::reset();
    }
    // The new page belongs to the caller until a host accepts it. Template 106 is the only one in
    // the module; another number gives a page that cannot be shown.
    HPROPSHEETPAGE make_page(LPARAM value, WORD dialog = 106)
    {
        PROPSHEETPAGEW description{};
        description.dwSize = sizeof description;
        description.dwFlags = PSP_USETITLE;
        description.hInstance = instance_;
        description.pszTemplate = MAKEINTRESOURCEW(dialog);
        description.pszTitle = u"Sample page";
        description.pfnDlgProc = page_procedure;
        description.lParam = value;
        return CreatePropertySheetPageW(&description);
    }
    // What an extension's AddPages does with the host's callback.
    void add(platform_test::PropertySheetHost& host, HPROPSHEETPAGE page)
    {
        // A refused page still belongs to the one who made it, so it is destroyed here; otherwise
        // the live page count would not return to zero.
        if (!host.add_page_callback()(page, host.add_page_value())) {
            DestroyPropertySheetPage(page);
        }
    }
    HINSTANCE instance_ = nullptr;
};

TEST_F(SheetHost, ShowsClicksTypesAppliesAndCloses)
{
    {
        // The host lives in an inner block so that it is gone before the count of live windows at
        // the end.
        platform_test::PropertySheetHost host;
        add(host, make_page(41));
        add(host, make_page(42));
        ASSERT_EQ(host.page_count(), 2u);
        ASSERT_TRUE(host.show());
        EXPECT_EQ(host.title(0), u"Sample page");
        EXPECT_EQ(GetParent(host.page(0)), host.sheet());
        EXPECT_EQ(GetParent(host.sheet()), host.owner());
        // Both pages are initialized before the first is activated, so the two WM_INITDIALOG
        // messages precede PSN_SETACTIVE.
        ASSERT_GE(seen.size(), 3u);
        EXPECT_EQ(seen[0].message, UINT{WM_INITDIALOG});
        EXPECT_EQ(seen[0].page_value, 41);
        EXPECT_EQ(seen[1].page_value, 42);
        EXPECT_EQ(seen[2].code, PSN_SETACTIVE);
        EXPECT_FALSE(host.apply_enabled());

        EXPECT_TRUE(host.click(0, 1000));
        EXPECT_EQ(IsDlgButtonChecked(host.page(0), 1000), BST_CHECKED);
        EXPECT_EQ(seen.back().code, BN_CLICKED);
        EXPECT_TRUE(host.apply_enabled());
        EXPECT_FALSE(host.click(0, 1001)) << "a disabled control cannot be clicked";
        EXPECT_EQ(IsDlgButtonChecked(host.page(0), 1001), BST_UNCHECKED);

        // The limit of 4 cuts the typed scanner to scan, so typing obeys the control's limit.
        SendDlgItemMessageW(host.page(1), 1014, EM_LIMITTEXT, 4, 0);
        EXPECT_TRUE(host.type(1, 1014, u"scanner"));
        char16_t text[16];
        GetDlgItemTextW(host.page(1), 1014, text, 16);
        EXPECT_EQ(std::u16string(text), u"scan");
        EXPECT_EQ(seen.back().code, EN_CHANGE);
        EXPECT_FALSE(host.type(1, 1000, u"x")) << "only edits take text";

        seen.clear();
        EXPECT_TRUE(host.apply());
        // One PSN_KILLACTIVE, then PSN_APPLY to each of the two pages, the second included
        // although it was never activated.
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0].code, PSN_KILLACTIVE);
        EXPECT_EQ(seen[1].code, PSN_APPLY);
        EXPECT_EQ(seen[2].code, PSN_APPLY);
        EXPECT_EQ(seen[2].window, host.page(1));
        EXPECT_FALSE(host.apply_enabled());
        const auto owner_got = platform_test::received_messages(host.owner());
        // Each page posted one WM_CLOSE while handling PSN_APPLY.
        ASSERT_EQ(owner_got.size(), 2u);
        EXPECT_EQ(owner_got[0].message, UINT{WM_CLOSE});
        EXPECT_TRUE(owner_got[0].posted);

        // The procedure now answers that its data is invalid, and the host must report the apply
        // as failed.
        apply_result = PSNRET_INVALID;
        EXPECT_FALSE(host.apply());

        seen.clear();
        host.close();
        // Both pages get WM_CLOSE before the first is destroyed, so the messages are grouped by
        // kind and not by page.
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen[0].message, UINT{WM_CLOSE});
        EXPECT_EQ(seen[1].message, UINT{WM_CLOSE});
        EXPECT_EQ(seen[2].message, UINT{WM_DESTROY});
        EXPECT_EQ(host.page(0), nullptr);
        EXPECT_EQ(platform_test::live_property_pages(), 0);
    }
    EXPECT_EQ(platform_test::live_windows(), 0);
}

TEST_F(SheetHost, RefusedPagesStayWithTheExtension)
{
    platform_test::PropertySheetHost host;
    host.refuse_page(1);
    add(host, make_page(1));
    add(host, make_page(2));
    EXPECT_EQ(host.pages_offered(), 2u);
    EXPECT_EQ(host.page_count(), 1u);
    // Two pages were made, but add destroyed the refused one, leaving the one the host holds.
    EXPECT_EQ(platform_test::live_property_pages(), 1);
    EXPECT_TRUE(host.show());
}

TEST_F(SheetHost, WithoutOwnerTheSheetHasNoParent)
{
    platform_test::PropertySheetHost host(false);
    add(host, make_page(1));
    ASSERT_TRUE(host.show());
    EXPECT_EQ(GetParent(host.sheet()), nullptr);
    // The page posts to its sheet's parent, which is none: nothing is queued.
    EXPECT_TRUE(host.apply());
    EXPECT_EQ(platform_test::posted_messages_waiting(), 0u);
}

TEST_F(SheetHost, APageWithoutTemplateIsNotShown)
{
    platform_test::PropertySheetHost host;
    add(host, make_page(1, 999));
    // Template 999 does not exist, so no window is made and the page procedure never runs, which
    // is why seen stays empty.
    EXPECT_FALSE(host.show());
    EXPECT_EQ(host.page(0), nullptr);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
