// Windows and dialogs: templates parsed and built into controls placed in pixels, the control
// messages, window data, sent and posted messages, the message box, and property-sheet pages.
#include <gtest/gtest.h>

#include "dialog_template.h"
#include "last_error.h"
#include "sheet_host.h"

namespace {

using platform_internal::parse_dialog_template;

const char kTemplate[] = "DIALOG 0 0 210 154 0x40C80048 \"Sample\" \"MS Shell Dlg\" 8\n"
                         "CONTROL 1000 BUTTON 24 24 119 14 0x50010003 \"Check \\\"one\\\"\"\r\n"
                         "\n"
                         "CONTROL 1010 STATIC 10 36 190 19 0x50020000 \"Text\"\n"
                         "CONTROL 1012 EDIT 10 71 190 14 0x508100A0 \"\"\n";

std::vector<platform_test::ReceivedMessage> dialog_messages;

INT_PTR recording_procedure(HWND, UINT message, WPARAM wparam, LPARAM lparam)
{
    dialog_messages.push_back({message, wparam, lparam, false});
    return message == WM_COMMAND ? TRUE : FALSE;
}

class Windows : public testing::Test {
protected:
    void SetUp() override { dialog_messages.clear(); }
    void TearDown() override
    {
        platform_internal::destroy_window(dialog_);
        EXPECT_EQ(platform_test::live_windows(), 0);
        EXPECT_EQ(platform_test::posted_messages_waiting(), 0u);
    }
    void build()
    {
        auto layout = parse_dialog_template(kTemplate);
        ASSERT_TRUE(layout.has_value());
        dialog_ = platform_internal::create_dialog_window(*layout, nullptr, recording_procedure);
        ASSERT_NE(dialog_, nullptr);
        EXPECT_FALSE(IsWindowVisible(dialog_)) << "the template has no WS_VISIBLE";
        ShowWindow(dialog_, SW_SHOW);
    }
    HWND dialog_ = nullptr;
};

TEST(DialogTemplate, ParsesTheDialogAndItsControls)
{
    auto layout = parse_dialog_template(kTemplate);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->cx, 210);
    EXPECT_EQ(layout->cy, 154);
    EXPECT_EQ(layout->style, 0x40C80048u);
    EXPECT_EQ(layout->caption, u"Sample");
    EXPECT_EQ(layout->font, u"MS Shell Dlg");
    EXPECT_EQ(layout->points, 8);
    ASSERT_EQ(layout->items.size(), 3u);
    EXPECT_EQ(layout->items[0].id, 1000);
    EXPECT_EQ(layout->items[0].window_class, u"BUTTON");
    EXPECT_EQ(layout->items[0].text, u"Check \"one\"");
    EXPECT_EQ(layout->items[2].style, 0x508100A0u);
    EXPECT_EQ(layout->items[2].y, 71);
}

TEST(DialogTemplate, RefusesMalformedText)
{
    const char* const bad[] = {
        "",
        "CONTROL 1 BUTTON 0 0 1 1 0 \"x\"\n",
        "DIALOG 0 0 210 154 0 \"a\" \"b\"\n",
        "DIALOG 0 0 210 154 0 \"a\" \"b\" 8\nCONTROL 1 LISTBOX 0 0 1 1 0 \"x\"\n",
        "DIALOG 0 0 210 154 0 \"a\" \"b\" 8\nCONTROL 1 EDIT 0 0 1 1 0 \"open\n",
        "DIALOG 0 0 210 154 0 \"a\" \"b\" 8 extra\n",
        "DIALOG 0 0 210 154 0 \"a\" \"b\" 8\nDIALOG 0 0 1 1 0 \"a\" \"b\" 8\n",
        "DIALOG 0 0 2x 154 0 \"a\" \"b\" 8\n",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(parse_dialog_template(text).has_value()) << text;
    }
}

TEST_F(Windows, ControlsArePlacedInPixelsFromDialogUnits)
{
    build();
    EXPECT_EQ(platform_test::child_ids(dialog_), (std::vector<int>{1000, 1010, 1012}));
    // 6 x 13 base units: x * 6 / 4 and y * 13 / 8, rounded half away from zero.
    const RECT check = platform_test::window_rect(GetDlgItem(dialog_, 1000));
    EXPECT_EQ(check.left, 36);
    EXPECT_EQ(check.top, 39);
    EXPECT_EQ(check.right - check.left, MulDiv(119, 6, 4));
    EXPECT_EQ(check.bottom - check.top, 23);
    const RECT text = platform_test::window_rect(GetDlgItem(dialog_, 1010));
    EXPECT_EQ(text.left, 15);
    EXPECT_EQ(text.top, 59);
    EXPECT_EQ(text.right - text.left, 285);
    EXPECT_EQ(text.bottom - text.top, 31);
    RECT units{10, 71, 200, 85};
    ASSERT_TRUE(MapDialogRect(dialog_, &units));
    EXPECT_EQ(units.left, 15);
    EXPECT_EQ(units.top, 115);
    EXPECT_EQ(units.right, 300);
    EXPECT_EQ(units.bottom, 138);
}

TEST(MulDivision, RoundsHalfAwayFromZero)
{
    EXPECT_EQ(MulDiv(119, 6, 4), 179);
    EXPECT_EQ(MulDiv(-119, 6, 4), -179);
    EXPECT_EQ(MulDiv(5, 1, -2), -3);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(MulDiv(0x7FFFFFFF, 2, 1), -1);
}

TEST_F(Windows, ControlMessagesAndState)
{
    build();
    EXPECT_EQ(IsDlgButtonChecked(dialog_, 1000), BST_UNCHECKED);
    EXPECT_TRUE(CheckDlgButton(dialog_, 1000, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog_, 1000), BST_CHECKED);
    EXPECT_FALSE(CheckDlgButton(dialog_, 1012, BST_CHECKED));
    EXPECT_FALSE(CheckDlgButton(dialog_, 4242, BST_CHECKED));

    EXPECT_TRUE(SetDlgItemTextW(dialog_, 1012, u"host.example"));
    char16_t buffer[5];
    EXPECT_EQ(GetDlgItemTextW(dialog_, 1012, buffer, 5), 4u);
    EXPECT_EQ(std::u16string(buffer), u"host");
    EXPECT_EQ(GetWindowTextLengthW(GetDlgItem(dialog_, 1012)), 12);
    EXPECT_EQ(GetDlgItemTextW(dialog_, 4242, buffer, 5), 0u);
    EXPECT_EQ(buffer[0], u'\0');

    EXPECT_EQ(SendDlgItemMessageW(dialog_, 1012, EM_GETLIMITTEXT, 0, 0), 30000);
    SendDlgItemMessageW(dialog_, 1012, EM_LIMITTEXT, 127, 0);
    EXPECT_EQ(SendDlgItemMessageW(dialog_, 1012, EM_GETLIMITTEXT, 0, 0), 127);

    HWND text = GetDlgItem(dialog_, 1010);
    EXPECT_TRUE(IsWindowVisible(text));
    EXPECT_TRUE(ShowWindow(text, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(text));
    EXPECT_FALSE(EnableWindow(text, FALSE));
    EXPECT_FALSE(IsWindowEnabled(text));
    EXPECT_TRUE(EnableWindow(text, TRUE));
    EXPECT_TRUE(IsWindowEnabled(text));

    const RECT before = platform_test::window_rect(text);
    EXPECT_TRUE(SetWindowPos(text, nullptr, 15, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    const RECT after = platform_test::window_rect(text);
    EXPECT_EQ(after.left, 15);
    EXPECT_EQ(after.top, 9);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    EXPECT_EQ(platform_test::child_ids(dialog_), (std::vector<int>{1000, 1010, 1012}));
}

TEST_F(Windows, DataSlotsAndTheDialogProcedure)
{
    build();
    EXPECT_EQ(SetWindowLongPtrW(dialog_, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrW(dialog_, GWLP_USERDATA), 1234);
    EXPECT_EQ(SetWindowLongPtrW(dialog_, DWLP_MSGRESULT, 7), 0);
    EXPECT_EQ(GetWindowLongPtrW(dialog_, DWLP_MSGRESULT), 7);
    EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(dialog_, 1000), GWLP_ID), 1000);

    EXPECT_EQ(SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0), TRUE);
    EXPECT_EQ(SendMessageW(dialog_, WM_CLOSE, 0, 0), FALSE);
    ASSERT_EQ(dialog_messages.size(), 2u);
    EXPECT_EQ(dialog_messages[0].wparam, MAKEWPARAM(1000, BN_CLICKED));
    EXPECT_EQ(dialog_messages[1].message, WM_CLOSE);
}

TEST_F(Windows, PostedMessagesWaitForDispatch)
{
    HWND owner = platform_test::create_plain_window(nullptr);
    EXPECT_TRUE(PostMessageW(owner, WM_CLOSE, 0, 0));
    EXPECT_TRUE(platform_test::received_messages(owner).empty());
    EXPECT_EQ(platform_test::posted_messages_waiting(), 1u);
    EXPECT_EQ(platform_test::dispatch_posted_messages(), 1u);
    const auto received = platform_test::received_messages(owner);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, WM_CLOSE);
    EXPECT_TRUE(received[0].posted);
    EXPECT_FALSE(PostMessageW(nullptr, WM_CLOSE, 0, 0));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_WINDOW_HANDLE});
    // Messages to a window that goes away are dropped with it.
    EXPECT_TRUE(PostMessageW(owner, WM_CLOSE, 0, 0));
    EXPECT_TRUE(platform_test::destroy_plain_window(owner));
    EXPECT_EQ(platform_test::posted_messages_waiting(), 0u);
}

TEST_F(Windows, StaleHandlesFailWithoutTouchingAnything)
{
    HWND gone = platform_test::create_plain_window(nullptr);
    platform_test::destroy_plain_window(gone);
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_EQ(SendMessageW(gone, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(GetParent(gone), nullptr);
    EXPECT_EQ(GetDlgItem(gone, 1), nullptr);
    EXPECT_EQ(SetWindowLongPtrW(gone, GWLP_USERDATA, 1), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_WINDOW_HANDLE});
    EXPECT_FALSE(ShowWindow(gone, SW_SHOW));
    EXPECT_FALSE(SetWindowPos(gone, nullptr, 0, 0, 0, 0, SWP_NOZORDER));
}

TEST(MessageBox, IsRecordedAndAnswersOk)
{
    const std::size_t before = platform_test::message_boxes().size();
    EXPECT_EQ(MessageBoxW(nullptr, u"Unexpected error occurred.", nullptr, MB_ICONERROR), IDOK);
    const auto boxes = platform_test::message_boxes();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().text, u"Unexpected error occurred.");
    EXPECT_FALSE(boxes.back().caption.has_value());
    EXPECT_EQ(boxes.back().type, MB_ICONERROR);
}

UINT callback_calls[3];

UINT page_callback(HWND, UINT message, LPPROPSHEETPAGEW)
{
    ++callback_calls[message];
    return 1;
}

TEST(PropertySheetPage, CopiesItsDescriptionAndRunsItsCallback)
{
    std::u16string title = u"Preference";
    PROPSHEETPAGEW description{};
    description.dwSize = sizeof description;
    description.dwFlags = PSP_USETITLE | PSP_USECALLBACK;
    description.hInstance = reinterpret_cast<HINSTANCE>(ULONG_PTR{0x1000});
    description.pszTemplate = reinterpret_cast<LPCWSTR>(ULONG_PTR{106});
    description.pszTitle = title.c_str();
    description.pfnDlgProc = recording_procedure;
    description.pfnCallback = page_callback;
    const int before = platform_test::live_property_pages();
    HPROPSHEETPAGE page = CreatePropertySheetPageW(&description);
    ASSERT_NE(page, nullptr);
    title = u"changed";
    EXPECT_EQ(callback_calls[PSPCB_ADDREF], 1u);
    EXPECT_EQ(platform_test::live_property_pages(), before + 1);
    EXPECT_TRUE(DestroyPropertySheetPage(page));
    EXPECT_EQ(callback_calls[PSPCB_RELEASE], 1u);
    EXPECT_FALSE(DestroyPropertySheetPage(page));
    EXPECT_EQ(platform_test::live_property_pages(), before);

    description.dwSize = sizeof description - 1;
    EXPECT_EQ(CreatePropertySheetPageW(&description), nullptr);
    description.dwSize = sizeof description;
    description.pfnDlgProc = nullptr;
    EXPECT_EQ(CreatePropertySheetPageW(&description), nullptr);
    EXPECT_EQ(CreatePropertySheetPageW(nullptr), nullptr);
}

}  // namespace
