// The "Preference" and "Connection" pages driven through the sheet host the way the shell drives
// them: the server loaded by path, its extension initialised for a device and asked for its
// pages; then show, click, type, apply and close, with the registry values, the messages, the
// service restart and every trace compared as text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device_settings.h"
#include "dialog_template.h"
#include "heapapi.h"
#include "loaded_server.h"
#include "password_key.h"
#include "platform_doubles.h"
#include "platform_test.h"
#include "property_pages.h"
#include "served_classes.h"
#include "service_traces.h"
#include "sheet_host.h"
#include "shell_extension.h"
#include "shell_extensions.h"
#include "sleep.h"
#include "winsvc.h"

namespace {

using namespace service_traces;

// Drives a fake device's property pages and checks what reached the registry, the owner window,
// the message boxes, the service and the debug trace. The fixture's SetUp puts the doubles in
// place, AddPages runs the COM calls, Show displays the pages, and TearDown checks that no page or
// reference is left. AddPages clears the trace when done, so a test that wants the apply's traces
// alone clears it once more after Show. The parameterised suites derive from the same fixture and
// vary a stored value, a service state, a language or a failing step.
const std::u16string kClassKey =
    u"SYSTEM\\CurrentControlSet\\Control\\Class\\{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}";
const std::u16string kDeviceId = u"{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\0001";
const std::u16string kInstanceKey = kClassKey + u"\\0001";
const std::u16string kSettingsKey = kInstanceKey + u"\\DeviceData";
// Traced once for each opening of the settings key, so the number of repeats in an expected trace
// tells how often the pages opened it.
const std::string kSettingsTrace =
    "[UI] Registory = "
    "SYSTEM\\CurrentControlSet\\Control\\Class\\{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\0001"
    "\\DeviceData\n";
const std::string kFirstValueError = "[UI] ERROR: RegQueryValueEx/RegSetValueEx\n";
// Used both for the second check-box value and for the password, so its place in a trace tells
// which of the two failed.
const std::string kSecondValueError = "[UI] ERROR: RegQueryValueEx/RegSetValueEx #2\n";
const std::string kHidden = "[UI] Show Connection tab without network controls\n";

constexpr std::size_t kPreference = 0;
constexpr std::size_t kConnection = 1;

// Builds a double-null-terminated list: each name with its zero and one more zero at the end. Two
// names "a" and "b" would give a, 0, b, 0, 0, which is ten bytes.
std::vector<BYTE> NamesBlock(const std::vector<std::u16string>& names)
{
    std::u16string block;
    for (const std::u16string& name : names) {
        block += name;
        block += u'\0';
    }
    block += u'\0';
    const auto* bytes = reinterpret_cast<const BYTE*>(block.data());
    return std::vector<BYTE>(bytes, bytes + block.size() * sizeof(char16_t));
}

// The buffer of 300 characters holds the longest text these tests read back, an address of 260.
std::u16string Text(HWND page, int control)
{
    char16_t text[300] = {};
    GetDlgItemTextW(page, control, text, 300);
    return text;
}

// An outer object that aggregates the extension and counts its own references.
class Outer final : public IUnknown {
public:
    // IID_IUnknown is answered with the outer object itself, as COM aggregation requires for one
    // identity; other interfaces come from the inner object, so inner_ must be set before one is
    // asked for.
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return inner_->QueryInterface(iid, object);
    }
    ULONG AddRef() override { return ++refs_; }
    // Does not delete at zero: the object lives on a test's stack, and the count serves as a
    // record.
    ULONG Release() override { return --refs_; }
    ULONG references() const { return refs_; }
    IUnknown* inner_ = nullptr;

private:
    // Starts at one for the test itself, so a reading of 1 means that the other holders have given
    // their references back.
    ULONG refs_ = 1;
};

class PropertyPages : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        platform_test::create_key(HKEY_LOCAL_MACHINE, kSettingsKey);
        // The same identifier is set in the instance key, in the device manager and in the data
        // object, so the selected name can be matched to its registry key.
        platform_test::set_value(HKEY_LOCAL_MACHINE, kInstanceKey, u"DeviceID", REG_SZ,
                                 platform_test::sz_bytes(kDeviceId));
        manager_ = platform_test::TestWiaDeviceManager::create();
        item_ = platform_test::TestWiaItem::create(WiaItemTypeRoot);
        manager_->add_device(kDeviceId, item_);
        platform_test::install_wia_device_manager(manager_);
        data_ = platform_test::TestDataObject::create();
        data_->offer(u"WIAItemNames", NamesBlock({kDeviceId}));
        // The delays of 2000 and 1000 milliseconds are the stop's and the start's; with one poll a
        // second they show as two stop-pending states and one start-pending state.
        platform_test::add_service(u"stisvc", SERVICE_RUNNING, 2000, 1000);
        host_ = std::make_unique<platform_test::PropertySheetHost>();
    }
    void TearDown() override
    {
        // The host goes first because its pages hold the extension; the unload check below would
        // otherwise still find their references.
        host_.reset();
        EXPECT_EQ(platform_test::live_property_pages(), 0);
        EXPECT_EQ(server().can_unload_now(), S_OK) << "every reference the pages took is back";
        data_->Release();
        item_->Release();
        manager_->Release();
        ServerFixture::TearDown();
    }

    // What the shell does: create the extension, initialise it with the selection and ask for
    // its pages; the pages keep the object alive.
    void AddPages(IUnknown* outer = nullptr)
    {
        // Asks for IID_IUnknown, the interface COM requires when an outer object is given. The
        // pointer is then the inner object's own unknown, whose count is apart from the outer one.
        IUnknown* object = nullptr;
        ASSERT_EQ(server().create(CLSID_ShellPropertyExtension, outer, IID_IUnknown,
                                  reinterpret_cast<void**>(&object)),
                  S_OK);
        IShellExtInit* init = nullptr;
        ASSERT_EQ(object->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&init)), S_OK);
        ASSERT_EQ(init->Initialize(nullptr, data_, nullptr), S_OK);
        IShellPropSheetExt* sheet = nullptr;
        ASSERT_EQ(object->QueryInterface(IID_IShellPropSheetExt, reinterpret_cast<void**>(&sheet)),
                  S_OK);
        // The expected result is E_FAIL although the pages have gone to the callback, so the
        // number of pages has to be read from the host, not from this code.
        EXPECT_EQ(sheet->AddPages(host_->add_page_callback(), host_->add_page_value()), E_FAIL);
        sheet->Release();
        init->Release();
        // Without an outer object the pages alone keep the extension alive from here. With one,
        // the inner pointer is kept in inner_ and the test must release it.
        if (outer == nullptr) {
            object->Release();
        } else {
            inner_ = object;
        }
        // Drops what the set-up traced, so that debug_text starts with the showing of the pages.
        platform_test::clear_debug_output();
    }
    void Show()
    {
        AddPages();
        ASSERT_TRUE(host_->show());
    }
    std::optional<platform_test::RegistryValue> Setting(const std::u16string& name) const
    {
        return platform_test::get_value(HKEY_LOCAL_MACHINE, kSettingsKey, name);
    }
    std::vector<UINT> OwnerMessages() const
    {
        std::vector<UINT> messages;
        for (const auto& m : platform_test::received_messages(host_->owner())) {
            messages.push_back(m.message);
        }
        return messages;
    }
    HWND page(std::size_t index) const { return host_->page(index); }

    platform_test::TestWiaDeviceManager* manager_ = nullptr;
    platform_test::TestWiaItem* item_ = nullptr;
    platform_test::TestDataObject* data_ = nullptr;
    std::unique_ptr<platform_test::PropertySheetHost> host_;
    IUnknown* inner_ = nullptr;
};

TEST_F(PropertyPages, BothPagesShowTheirDefaultsWhenNoValuesExist)
{
    Show();
    EXPECT_EQ(host_->title(kPreference), u"Preference");
    EXPECT_EQ(host_->title(kConnection), u"Connection");
    EXPECT_EQ(IsDlgButtonChecked(page(kPreference), 1000), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(page(kPreference), 1001), BST_CHECKED);
    EXPECT_EQ(Text(page(kPreference), 1000), u"sRGB conversion");
    EXPECT_EQ(Text(page(kPreference), 1001), u"Edge Erase");
    EXPECT_EQ(Text(page(kConnection), 1011), u"Password for Scanner:");
    EXPECT_EQ(Text(page(kConnection), 1012), u"");
    EXPECT_EQ(SendDlgItemMessageW(page(kConnection), 1012, EM_GETLIMITTEXT, 0, 0), 127);
    // The Preference page misses both of its values; the Connection page misses the password and
    // then the address, which brings the hidden-controls line in place of an error.
    EXPECT_EQ(platform_test::debug_text(), kSettingsTrace + kFirstValueError + kSecondValueError +
                                               kSettingsTrace + kSecondValueError + kHidden);
}

TEST_F(PropertyPages, StoredValuesAreShown)
{
    platform_test::set_value(HKEY_LOCAL_MACHINE, kSettingsKey, u"sRGB Conversion", REG_DWORD,
                             platform_test::dword_bytes(0));
    // Seven shows that a nonzero value other than one also checks the box.
    platform_test::set_value(HKEY_LOCAL_MACHINE, kSettingsKey, u"Edge erase", REG_DWORD,
                             platform_test::dword_bytes(7));
    platform_test::set_value(HKEY_LOCAL_MACHINE, kSettingsKey, u"IP Address", REG_SZ,
                             platform_test::sz_bytes(u"192.0.2.10"));
    // "abcdefgh" under the default key.
    platform_test::set_value(HKEY_LOCAL_MACHINE, kSettingsKey, u"Password", REG_BINARY,
                             {0x70, 0x2C, 0xE3, 0x8D, 0xF9, 0xAF, 0x2C, 0x8F});
    Show();
    EXPECT_EQ(IsDlgButtonChecked(page(kPreference), 1000), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(page(kPreference), 1001), BST_CHECKED);
    EXPECT_EQ(Text(page(kConnection), 1014), u"192.0.2.10");
    EXPECT_EQ(SendDlgItemMessageW(page(kConnection), 1014, EM_GETLIMITTEXT, 0, 0), 256);
    // The bytes above decode to this text under the default key, so the check is left out for a
    // build with another key.
    if (std::string(brenvik::ConfiguredPasswordKeyText()) == "e50a72c419f63b") {
        EXPECT_EQ(Text(page(kConnection), 1012), u"abcdefgh");
    }
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page(kConnection), 1014)));
    // One opening for each page and no error, since the four values are all there.
    EXPECT_EQ(platform_test::debug_text(), kSettingsTrace + kSettingsTrace);
}

// "IP Address" is read into 520 bytes: a value that fills them without a terminator still ends
// at its length, a longer one counts as missing and hides the address controls.
struct StoredAddressCase {
    const char* name;
    std::vector<BYTE> bytes;
    std::u16string shown;
    bool hidden;
};

void PrintTo(const StoredAddressCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<BYTE> TextBytes(const std::u16string& text)
{
    // No terminator is added, so a case decides for itself how its bytes end.
    const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
    return std::vector<BYTE>(bytes, bytes + text.size() * sizeof(char16_t));
}

class PropertyPagesStoredAddress : public PropertyPages,
                                   public testing::WithParamInterface<StoredAddressCase> {};

TEST_P(PropertyPagesStoredAddress, IsReadWithinItsBuffer)
{
    platform_test::set_value(HKEY_LOCAL_MACHINE, kSettingsKey, u"IP Address", REG_SZ,
                             GetParam().bytes);
    Show();
    HWND connection = page(kConnection);
    // Hiding goes with disabling, which keeps the keyboard from reaching a control that cannot be
    // seen.
    EXPECT_EQ(IsWindowVisible(GetDlgItem(connection, 1014)), !GetParam().hidden);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(connection, 1014)), !GetParam().hidden);
    // The edit's limit of 256 restricts typing, not text set by the program, so a stored 260
    // characters are shown whole.
    EXPECT_EQ(Text(connection, 1014), GetParam().shown);
    const std::string preference = kSettingsTrace + kFirstValueError + kSecondValueError;
    EXPECT_EQ(platform_test::debug_text(),
              preference + kSettingsTrace + kSecondValueError + (GetParam().hidden ? kHidden : ""));
}

// 260 characters of two bytes fill the 520 bytes exactly, and 261 need 522. The five bytes of the
// odd case give two characters and drop the half one; text after a zero is cut; an empty value
// still counts as present, so the controls stay.
INSTANTIATE_TEST_SUITE_P(
    Values, PropertyPagesStoredAddress,
    testing::Values(StoredAddressCase{"full_without_terminator",
                                      TextBytes(std::u16string(260, u'a')),
                                      std::u16string(260, u'a'), false},
                    StoredAddressCase{"full_with_terminator",
                                      TextBytes(std::u16string(259, u'b') + u'\0'),
                                      std::u16string(259, u'b'), false},
                    StoredAddressCase{"odd_length", {'h', 0, 'o', 0, 's'}, u"ho", false},
                    StoredAddressCase{"text_then_more", TextBytes(std::u16string(u"abc\0xyz", 7)),
                                      u"abc", false},
                    StoredAddressCase{"empty", {}, u"", false},
                    StoredAddressCase{"one_character_too_long",
                                      TextBytes(std::u16string(261, u'c')), u"", true}),
    [](const testing::TestParamInfo<StoredAddressCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(PropertyPages, ApplyWritesTheCheckBoxes)
{
    Show();
    EXPECT_FALSE(host_->apply_enabled());
    // A click toggles the box from its default of checked, so sRGB goes to 0 while the untouched
    // edge box is written as 1.
    ASSERT_TRUE(host_->click(kPreference, 1000));
    EXPECT_TRUE(host_->apply_enabled()) << "a click on a check box enables Apply";
    EXPECT_TRUE(host_->apply());
    EXPECT_EQ(Setting(u"sRGB Conversion")->bytes, platform_test::dword_bytes(0));
    EXPECT_EQ(Setting(u"sRGB Conversion")->type, REG_DWORD);
    EXPECT_EQ(Setting(u"Edge erase")->bytes, platform_test::dword_bytes(1));
    EXPECT_FALSE(host_->apply_enabled());

    // The second round toggles both boxes: sRGB back from 0 to 1 and edge from 1 to 0. It also
    // shows that a second apply in the same sheet writes again.
    ASSERT_TRUE(host_->click(kPreference, 1000));
    ASSERT_TRUE(host_->click(kPreference, 1001));
    EXPECT_TRUE(host_->apply());
    EXPECT_EQ(Setting(u"sRGB Conversion")->bytes, platform_test::dword_bytes(1));
    EXPECT_EQ(Setting(u"Edge erase")->bytes, platform_test::dword_bytes(0));
    EXPECT_TRUE(platform_test::message_boxes().empty());
}

TEST_F(PropertyPages, ApplyingWithoutChangesWritesBothAsOne)
{
    Show();
    // Apply writes the boxes as they stand, so values that were missing become stored ones even
    // when nothing was clicked.
    EXPECT_TRUE(host_->apply());
    EXPECT_EQ(Setting(u"sRGB Conversion")->bytes, platform_test::dword_bytes(1));
    EXPECT_EQ(Setting(u"Edge erase")->bytes, platform_test::dword_bytes(1));
}

TEST_F(PropertyPages, WithoutAnAddressOnlyThePasswordIsApplied)
{
    Show();
    HWND connection = page(kConnection);
    for (int hidden : {1013, 1014}) {
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(connection, hidden))) << hidden;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(connection, hidden))) << hidden;
    }
    struct Moved {
        int control;
        LONG x, y, width, height;
    };
    // Sizes stay those of the template (dialog units x 6 / 4 and y 13 / 8).
    for (const Moved& m : {Moved{1010, 10, 6, 285, 31}, Moved{1011, 10, 33, 149, 13},
                           Moved{1012, 10, 49, 285, 23}}) {
        // The remaining controls share the left edge of 10 and stand one above the other, with the
        // password label at 33 and its edit at 49.
        const RECT r = platform_test::window_rect(GetDlgItem(connection, m.control));
        EXPECT_EQ(r.left, m.x) << m.control;
        EXPECT_EQ(r.top, m.y) << m.control;
        EXPECT_EQ(r.right - r.left, m.width) << m.control;
        EXPECT_EQ(r.bottom - r.top, m.height) << m.control;
    }
    EXPECT_EQ(platform_test::child_ids(connection),
              (std::vector<int>{1013, 1014, 1010, 1011, 1012}));

    platform_test::clear_debug_output();
    ASSERT_TRUE(host_->type(kConnection, 1012, u"abcdefghi"));
    EXPECT_FALSE(host_->apply_enabled()) << "typing does not enable Apply";
    EXPECT_TRUE(host_->apply());
    EXPECT_EQ(Setting(u"Password")->bytes.size(), 16u);
    EXPECT_FALSE(Setting(u"IP Address").has_value());
    EXPECT_FALSE(platform_test::get_value(HKEY_LOCAL_MACHINE, kInstanceKey, u"FriendlyName"));
    EXPECT_TRUE(platform_test::service_calls().empty());
    EXPECT_EQ(OwnerMessages(), (std::vector<UINT>{WM_CLOSE}));
    // Two openings, one by each page's apply, and no restart trace.
    EXPECT_EQ(platform_test::debug_text(), kSettingsTrace + kSettingsTrace);
}

TEST_F(PropertyPages, ApplyingAnAddressWritesItNamesTheDeviceAndRestartsTheService)
{
    // The page has its address controls because a stored value exists; without one there would be
    // nothing to type into.
    platform_test::set_value(HKEY_LOCAL_MACHINE, kSettingsKey, u"IP Address", REG_SZ,
                             platform_test::sz_bytes(u"192.0.2.10"));
    Show();
    platform_test::clear_debug_output();
    ASSERT_TRUE(host_->type(kConnection, 1014, u"scanner.example"));
    ASSERT_TRUE(host_->type(kConnection, 1012, u"abcdefgh"));
    EXPECT_TRUE(host_->apply());

    EXPECT_EQ(Setting(u"IP Address")->type, REG_SZ);
    EXPECT_EQ(Setting(u"IP Address")->bytes, platform_test::sz_bytes(u"scanner.example"));
    EXPECT_EQ(platform_test::get_string(HKEY_LOCAL_MACHINE, kInstanceKey, u"FriendlyName"),
              u"Ardeno Z40 (scanner.example)");
    EXPECT_EQ(platform_test::get_value(HKEY_LOCAL_MACHINE, kInstanceKey, u"FriendlyName")->bytes,
              platform_test::sz_bytes(u"Ardeno Z40 (scanner.example)"));
    EXPECT_EQ(Setting(u"Password")->bytes.size(), 8u);
    EXPECT_EQ(OwnerMessages(), (std::vector<UINT>{WM_CLOSE}));
    // The first poll finds the service running and goes straight to the stop. Two stop-pending
    // polls are followed by two sleeps and one start-pending poll by a third, which makes the
    // three sleeps checked below.
    EXPECT_EQ(platform_test::debug_text(),
              kSettingsTrace + kSettingsTrace + kRestartCalled + "SERVICE_RUNNING\n" +
                  Repeat("SERVICE_STOP_PENDING\n", 2) + "SERVICE_STOPPED\n" +
                  "SERVICE_START_PENDING\n" + "SERVICE_RUNNING\n");
    EXPECT_EQ(platform_test::service_state(u"stisvc"), SERVICE_RUNNING);
    EXPECT_EQ(platform_test::default_clock().sleeps(), std::vector<std::uint32_t>(3, 1000));
}

struct ServiceCase {
    const char* name;
    DWORD state;
    // std::nullopt stands for a stop that does not finish, so that the waits run to their limit of
    // 60 rounds.
    platform_test::ServiceDelay stop_delay;
    std::string trace;
    std::size_t sleeps;
};

void PrintTo(const ServiceCase& c, std::ostream* out)
{
    *out << c.name;
}

class PropertyPagesRestart : public PropertyPages,
                             public testing::WithParamInterface<ServiceCase> {};

TEST_P(PropertyPagesRestart, TracesTheServiceAsItGoes)
{
    // Takes the place of the fixture's service; the start delay of 0 lets a start reach
    // SERVICE_RUNNING by the next poll.
    platform_test::add_service(u"stisvc", GetParam().state, GetParam().stop_delay, 0);
    platform_test::set_value(HKEY_LOCAL_MACHINE, kSettingsKey, u"IP Address", REG_SZ,
                             platform_test::sz_bytes(u"192.0.2.10"));
    Show();
    platform_test::clear_debug_output();
    // Nothing is typed: the stored address, read into its edit, is enough for the apply to restart
    // the service.
    ASSERT_TRUE(host_->select(kConnection));
    EXPECT_TRUE(host_->apply());
    EXPECT_EQ(platform_test::debug_text(),
              kSettingsTrace + kSettingsTrace + kRestartCalled + GetParam().trace);
    EXPECT_EQ(platform_test::default_clock().sleeps().size(), GetParam().sleeps);
    EXPECT_EQ(OwnerMessages(), (std::vector<UINT>{WM_CLOSE}));
}

// The stopped service refuses the stop, yet is started. One stuck before the stop uses up the
// first two waits, 60 + 60 = 120 sleeps, and the last wait ends at its first poll because
// stop-pending is not the state it waits for. One stuck after it accepts the stop and so uses up
// the second wait alone.
INSTANTIATE_TEST_SUITE_P(
    States, PropertyPagesRestart,
    testing::Values(
        ServiceCase{"stopped", SERVICE_STOPPED, 0,
                    "SERVICE_STOPPED\n" + kNotActive + "SERVICE_STOPPED\nSERVICE_RUNNING\n", 0},
        ServiceCase{"stuck_before_the_stop", SERVICE_STOP_PENDING, std::nullopt,
                    Repeat("SERVICE_STOP_PENDING\n", 60) + kCannotAccept +
                        Repeat("SERVICE_STOP_PENDING\n", 60) + kAlreadyRunning +
                        "SERVICE_STOP_PENDING\n",
                    120},
        ServiceCase{"stuck_after_the_stop", SERVICE_RUNNING, std::nullopt,
                    "SERVICE_RUNNING\n" + Repeat("SERVICE_STOP_PENDING\n", 60) + kAlreadyRunning +
                        "SERVICE_STOP_PENDING\n",
                    60}),
    [](const testing::TestParamInfo<ServiceCase>& info) { return std::string(info.param.name); });

TEST_F(PropertyPages, ASettingsKeyWithoutFullAccessShowsTheEnglishErrorAndStillClosesTheOwner)
{
    platform_test::set_user_language(1031);
    AddPages();
    // The right is taken away after AddPages, so the refusal meets the pages themselves when they
    // show and when they apply.
    platform_test::deny_key_rights(HKEY_LOCAL_MACHINE, kSettingsKey, KEY_SET_VALUE);
    ASSERT_TRUE(host_->show());
    EXPECT_EQ(host_->title(kConnection), u"Verbindung");
    EXPECT_TRUE(host_->apply());
    const auto boxes = platform_test::message_boxes();
    // One box from each page: the first page's failure does not stop the second from being
    // applied.
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, u"Unexpected error occurred.");
        EXPECT_FALSE(box.caption.has_value());
        EXPECT_EQ(box.type, MB_ICONERROR);
    }
    EXPECT_EQ(OwnerMessages(), (std::vector<UINT>{WM_CLOSE}));
    EXPECT_FALSE(Setting(u"Password").has_value());
    const std::string open_error = "[UI] ERROR: RegOpenKeyEx DeviceData\n";
    // Four refused openings: two pages at the showing and the same two at the apply.
    EXPECT_EQ(platform_test::debug_text(), Repeat(kSettingsTrace + open_error, 4));
}

TEST_F(PropertyPages, AFailedPasswordSkipsTheAddressAndTheRestart)
{
    platform_test::set_value(HKEY_LOCAL_MACHINE, kSettingsKey, u"IP Address", REG_SZ,
                             platform_test::sz_bytes(u"192.0.2.10"));
    Show();
    platform_test::fail_registry_operation(platform_test::RegOperation::set, HKEY_LOCAL_MACHINE,
                                           kSettingsKey, u"Password", ERROR_ACCESS_DENIED);
    ASSERT_TRUE(host_->type(kConnection, 1014, u"other.example"));
    platform_test::clear_debug_output();
    EXPECT_TRUE(host_->apply());
    EXPECT_EQ(platform_test::get_string(HKEY_LOCAL_MACHINE, kSettingsKey, u"IP Address"),
              u"192.0.2.10");
    EXPECT_TRUE(platform_test::service_calls().empty());
    ASSERT_EQ(platform_test::message_boxes().size(), 1u);
    EXPECT_EQ(platform_test::message_boxes()[0].owner, page(kConnection));
    EXPECT_EQ(OwnerMessages(), (std::vector<UINT>{WM_CLOSE}));
    EXPECT_EQ(platform_test::debug_text(), kSettingsTrace + kSettingsTrace + kSecondValueError);
}

// Password buffers that cannot be allocated fail the apply: nothing after the password is
// written and the service is left alone.
TEST_F(PropertyPages, PasswordBuffersThatCannotBeAllocatedSkipTheAddressAndTheRestart)
{
    platform_test::set_value(HKEY_LOCAL_MACHINE, kSettingsKey, u"IP Address", REG_SZ,
                             platform_test::sz_bytes(u"192.0.2.10"));
    Show();
    ASSERT_TRUE(host_->type(kConnection, 1014, u"other.example"));
    ASSERT_TRUE(host_->type(kConnection, 1012, u"abcdefgh"));
    platform_test::clear_debug_output();
    platform_test::fail_next_heap_allocations(1);
    EXPECT_TRUE(host_->apply());
    platform_test::fail_next_heap_allocations(0);
    EXPECT_FALSE(Setting(u"Password").has_value());
    EXPECT_EQ(platform_test::get_string(HKEY_LOCAL_MACHINE, kSettingsKey, u"IP Address"),
              u"192.0.2.10");
    EXPECT_FALSE(platform_test::get_value(HKEY_LOCAL_MACHINE, kInstanceKey, u"FriendlyName"));
    EXPECT_TRUE(platform_test::service_calls().empty());
    ASSERT_EQ(platform_test::message_boxes().size(), 1u);
    EXPECT_EQ(platform_test::message_boxes()[0].owner, page(kConnection));
    EXPECT_EQ(OwnerMessages(), (std::vector<UINT>{WM_CLOSE}));
    // Unlike a refused registry write, the missing memory leaves no error line in the trace.
    EXPECT_EQ(platform_test::debug_text(), kSettingsTrace + kSettingsTrace);
}

TEST_F(PropertyPages, WithoutAnOwnerNothingIsPosted)
{
    // The host is replaced before Show, because the pages are added to whichever host is in place
    // then.
    host_ = std::make_unique<platform_test::PropertySheetHost>(false);
    Show();
    EXPECT_TRUE(host_->apply());
    // The WM_CLOSE that other tests see has no window to go to and must not end up waiting in the
    // queue.
    EXPECT_EQ(platform_test::posted_messages_waiting(), 0u);
}

struct LanguageCase {
    LANGID language;
    const char16_t* preference_title;
    const char16_t* connection_title;
    const char16_t* address_label;
    const char16_t* error_text;
};

class PropertyPagesLanguage : public PropertyPages,
                              public testing::WithParamInterface<LanguageCase> {};

TEST_P(PropertyPagesLanguage, TextsComeFromTheUsersTable)
{
    platform_test::set_user_language(GetParam().language);
    platform_test::set_value(HKEY_LOCAL_MACHINE, kSettingsKey, u"IP Address", REG_SZ,
                             platform_test::sz_bytes(u"192.0.2.10"));
    AddPages();
    // The password write is made to fail just to bring up the error box, whose text is the last
    // one compared.
    platform_test::fail_registry_operation(platform_test::RegOperation::set, HKEY_LOCAL_MACHINE,
                                           kSettingsKey, u"Password", ERROR_ACCESS_DENIED);
    ASSERT_TRUE(host_->show());
    EXPECT_EQ(host_->title(kPreference), GetParam().preference_title);
    EXPECT_EQ(host_->title(kConnection), GetParam().connection_title);
    EXPECT_EQ(Text(page(kConnection), 1013), GetParam().address_label);
    EXPECT_TRUE(host_->apply());
    ASSERT_EQ(platform_test::message_boxes().size(), 1u);
    EXPECT_EQ(platform_test::message_boxes()[0].text, GetParam().error_text);
}

// The languages are translated in part: 1031 has its own Connection title and address label, 1041
// its own Preference title and error text, and the rest shows the English wording.
INSTANTIATE_TEST_SUITE_P(
    Languages, PropertyPagesLanguage,
    testing::Values(
        LanguageCase{1033, u"Preference", u"Connection", u"IP Address or Hostname:",
                     u"Unexpected error occurred."},
        LanguageCase{1031, u"Preference", u"Verbindung", u"IP-Adresse oder Hostname:",
                     u"Unexpected error occurred."},
        LanguageCase{1041, u"\u57FA\u672C\u8A2D\u5B9A", u"Connection", u"IP Address or Hostname:",
                     u"\u4E88\u671F\u3057\u306A\u3044\u30A8\u30E9\u30FC\u304C\u767A\u751F\u3057"
                     u"\u307E\u3057\u305F\u3002"},
        // A language without a table of its own gets the language-neutral English copy.
        LanguageCase{1049, u"Preference", u"Connection", u"IP Address or Hostname:",
                     u"Unexpected error occurred."}));

// The page's reference goes back through the controlling (outer) object, once.
TEST_F(PropertyPages, PagesHoldAndGiveBackTheOuterObjectsReferences)
{
    Outer outer;
    AddPages(&outer);
    // The inner pointer comes out of AddPages, so it can be set only now; until then the outer
    // object can answer IID_IUnknown alone.
    outer.inner_ = inner_;
    // The test's own reference and one for each of the two pages, 1 + 2 = 3.
    const ULONG held = outer.references();
    EXPECT_EQ(held, 3u) << "one for each page";
    ASSERT_TRUE(host_->show());
    EXPECT_EQ(SendMessageW(page(kPreference), WM_CLOSE, 0, 0), TRUE);
    EXPECT_EQ(outer.references(), held - 1);
    // A second close must find nothing to release; a double release would take away the reference
    // of the other page.
    EXPECT_EQ(SendMessageW(page(kPreference), WM_CLOSE, 0, 0), FALSE) << "nothing left to give";
    EXPECT_EQ(outer.references(), held - 1);
    EXPECT_EQ(GetWindowLongPtrW(page(kPreference), GWLP_USERDATA), 0);
    host_->close();
    // Goes from 2 to 1: the Connection page's reference, with nothing more from the page already
    // closed.
    EXPECT_EQ(outer.references(), 1u);
    // The test still owns the inner pointer that AddPages kept; without this release TearDown
    // would find the server in use.
    inner_->Release();
}

// A sheet that destroys its pages without WM_CLOSE: each page gives its reference back when its
// window goes, once, and the server can unload.
TEST_F(PropertyPages, PagesDestroyedWithoutCloseGiveTheirReferencesBackOnce)
{
    Outer outer;
    AddPages(&outer);
    outer.inner_ = inner_;
    ASSERT_TRUE(host_->show());
    EXPECT_EQ(SendMessageW(page(kConnection), WM_CLOSE, 0, 0), TRUE) << "one page closed first";
    // The test's own reference and the Preference page's are left.
    EXPECT_EQ(outer.references(), 2u);
    host_->destroy();
    EXPECT_EQ(outer.references(), 1u) << "the other page's reference, and none twice";
    EXPECT_EQ(platform_test::live_property_pages(), 0);
    inner_->Release();
    EXPECT_EQ(server().can_unload_now(), S_OK);
}

TEST_F(PropertyPages, ASheetDestroyedWithoutCloseLetsTheServerUnload)
{
    Show();
    EXPECT_EQ(server().can_unload_now(), S_FALSE) << "the pages hold the extension";
    host_->destroy();
    EXPECT_EQ(server().can_unload_now(), S_OK);
}

TEST_F(PropertyPages, APageWithoutItsObjectHandlesNothing)
{
    Show();
    // Closing takes the object away from the window while the window itself stays, so the messages
    // below meet a page without one.
    SendMessageW(page(kConnection), WM_CLOSE, 0, 0);
    platform_test::clear_debug_output();
    // Built by hand and sent straight to the page, so the answer checked is the page procedure's
    // own.
    PSHNOTIFY apply{{host_->sheet(), 0, PSN_APPLY}, 0};
    EXPECT_EQ(SendMessageW(page(kConnection), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&apply)),
              FALSE);
    EXPECT_EQ(SendMessageW(page(kConnection), WM_COMMAND, MAKEWPARAM(1012, EN_CHANGE), 0), FALSE);
    EXPECT_FALSE(Setting(u"Password").has_value());
    EXPECT_EQ(platform_test::posted_messages_waiting(), 0u);
    EXPECT_TRUE(platform_test::message_boxes().empty());
    EXPECT_EQ(platform_test::debug_text(), "");

    // Before WM_INITDIALOG: a dialog whose procedure never got its object.
    auto layout = platform_internal::parse_dialog_template(
        "DIALOG 0 0 210 154 0x48C00040 \"x\" \"MS Shell Dlg\" 8\n"
        "CONTROL 1000 BUTTON 24 24 119 14 0x50010003 \"x\"\n");
    HWND bare = platform_internal::create_dialog_window(*layout, nullptr, nullptr);
    // Called directly rather than through SendMessageW, so each procedure is tried on the same
    // bare window.
    for (auto procedure : {&PreferencePageProc, &ConnectionPageProc}) {
        EXPECT_EQ(procedure(bare, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&apply)), FALSE);
        EXPECT_EQ(procedure(bare, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0), FALSE);
        EXPECT_EQ(procedure(bare, WM_CLOSE, 0, 0), FALSE);
    }
    platform_internal::destroy_window(bare);
    EXPECT_TRUE(platform_test::message_boxes().empty());
}

TEST_F(PropertyPages, ARefusedPageIsDestroyedAndHoldsNoReference)
{
    Outer outer;
    // The refusal has to be set before AddPages, which is when the pages reach the callback.
    host_->refuse_page(kConnection);
    AddPages(&outer);
    outer.inner_ = inner_;
    EXPECT_EQ(host_->page_count(), 1u);
    EXPECT_EQ(platform_test::live_property_pages(), 1);
    // A refused page must be destroyed by the extension and its reference returned, so 2 is left:
    // the test's own and the Preference page's.
    EXPECT_EQ(outer.references(), 2u);
    ASSERT_TRUE(host_->show());
    host_->close();
    EXPECT_EQ(outer.references(), 1u);
    inner_->Release();
}

// A failed write of the first check-box value skips the second; either failure is traced with
// its own text and shows string 4000.
struct FlagWriteCase {
    const char* name;
    const char16_t* failing;
    std::string trace;
    // Whether the first value was stored before the failure: true when the second write is the one
    // that fails.
    bool srgb_written;
};

void PrintTo(const FlagWriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class PropertyPagesFlagWrite : public PropertyPages,
                               public testing::WithParamInterface<FlagWriteCase> {};

TEST_P(PropertyPagesFlagWrite, FailsTheApplyWithItsTrace)
{
    Show();
    platform_test::fail_registry_operation(platform_test::RegOperation::set, HKEY_LOCAL_MACHINE,
                                           kSettingsKey, std::u16string(GetParam().failing),
                                           ERROR_ACCESS_DENIED);
    platform_test::clear_debug_output();
    EXPECT_TRUE(host_->apply());
    EXPECT_EQ(Setting(u"sRGB Conversion").has_value(), GetParam().srgb_written);
    EXPECT_FALSE(Setting(u"Edge erase").has_value());
    ASSERT_EQ(platform_test::message_boxes().size(), 1u);
    EXPECT_EQ(platform_test::message_boxes()[0].owner, page(kPreference));
    EXPECT_EQ(platform_test::message_boxes()[0].text, u"Unexpected error occurred.");
    EXPECT_EQ(OwnerMessages(), (std::vector<UINT>{WM_CLOSE})) << "posted by the Connection page";
    // The page's error stands between the two openings because the Preference page is applied
    // first.
    EXPECT_EQ(platform_test::debug_text(), kSettingsTrace + GetParam().trace + kSettingsTrace);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PropertyPagesFlagWrite,
    testing::Values(FlagWriteCase{"srgb", u"sRGB Conversion", kFirstValueError, false},
                    FlagWriteCase{"edge_erase", u"Edge erase", kSecondValueError, true}),
    [](const testing::TestParamInfo<FlagWriteCase>& info) { return std::string(info.param.name); });

// Failures after the password was stored: the address write, the instance key, the friendly
// name write and the connection to the service manager each fail the apply; the restart runs
// only when all of them succeeded.
struct AddressApplyCase {
    // The name also selects the failure in Break, so a renamed case would fall through to the
    // service manager branch.
    const char* name;
    std::string trace;
    bool friendly_name_written;
};

void PrintTo(const AddressApplyCase& c, std::ostream* out)
{
    *out << c.name;
}

class PropertyPagesAddressApply : public PropertyPages,
                                  public testing::WithParamInterface<AddressApplyCase> {
protected:
    void Break()
    {
        const std::string name = GetParam().name;
        if (name == "address_write") {
            platform_test::fail_registry_operation(
                platform_test::RegOperation::set, HKEY_LOCAL_MACHINE, kSettingsKey,
                std::u16string(u"IP Address"), ERROR_ACCESS_DENIED);
        } else if (name == "instance_key") {
            // Takes away the right to set values on the instance key, so the failure comes at the
            // opening, after the address has been written.
            platform_test::deny_key_rights(HKEY_LOCAL_MACHINE, kInstanceKey, KEY_SET_VALUE);
        } else if (name == "friendly_name_write") {
            platform_test::fail_registry_operation(
                platform_test::RegOperation::set, HKEY_LOCAL_MACHINE, kInstanceKey,
                std::u16string(u"FriendlyName"), ERROR_ACCESS_DENIED);
        } else {
            platform_test::fail_service_call(platform_test::ServiceCall::open_manager, u"",
                                             ERROR_ACCESS_DENIED);
        }
    }
};

TEST_P(PropertyPagesAddressApply, FailsTheApplyAndSkipsTheRestart)
{
    platform_test::set_value(HKEY_LOCAL_MACHINE, kSettingsKey, u"IP Address", REG_SZ,
                             platform_test::sz_bytes(u"192.0.2.10"));
    Show();
    // Broken after the showing, so the pages read their values without hindrance and the failure
    // falls on the apply.
    Break();
    ASSERT_TRUE(host_->type(kConnection, 1014, u"scanner.example"));
    ASSERT_TRUE(host_->type(kConnection, 1012, u"abcdefgh"));
    platform_test::clear_debug_output();
    EXPECT_TRUE(host_->apply());

    EXPECT_EQ(Setting(u"Password")->bytes.size(), 8u);
    // The address is written before the name and the service steps, so only a failure of its own
    // write leaves the old one.
    const bool address_written = std::string(GetParam().name) != "address_write";
    EXPECT_EQ(platform_test::get_string(HKEY_LOCAL_MACHINE, kSettingsKey, u"IP Address"),
              address_written ? u"scanner.example" : u"192.0.2.10");
    const auto friendly =
        platform_test::get_string(HKEY_LOCAL_MACHINE, kInstanceKey, u"FriendlyName");
    // The name follows the address and its key, so of the four failures the service manager's
    // alone leaves it written.
    EXPECT_EQ(friendly.has_value(), GetParam().friendly_name_written);
    if (GetParam().friendly_name_written) {
        EXPECT_EQ(*friendly, u"Ardeno Z40 (scanner.example)");
    }
    EXPECT_EQ(platform_test::service_state(u"stisvc"), SERVICE_RUNNING);
    // Opening the manager may itself be listed, so the calls are searched for a stop or start
    // instead of being expected empty.
    for (const std::string& call : platform_test::service_calls()) {
        EXPECT_EQ(call.find("ControlService"), std::string::npos) << call;
        EXPECT_EQ(call.find("StartService"), std::string::npos) << call;
    }
    EXPECT_TRUE(platform_test::default_clock().sleeps().empty());
    ASSERT_EQ(platform_test::message_boxes().size(), 1u);
    EXPECT_EQ(platform_test::message_boxes()[0].owner, page(kConnection));
    EXPECT_EQ(platform_test::message_boxes()[0].text, u"Unexpected error occurred.");
    EXPECT_EQ(OwnerMessages(), (std::vector<UINT>{WM_CLOSE}));
    // The service manager case adds no error line of its own; the message box is what reports it.
    EXPECT_EQ(platform_test::debug_text(), kSettingsTrace + kSettingsTrace + GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PropertyPagesAddressApply,
    testing::Values(
        AddressApplyCase{"address_write", "[UI] ERROR: RegQueryValueEx/SetIPAddress\n", false},
        AddressApplyCase{"instance_key", "[UI] ERROR: RegOpenKeyEx DeviceData\n", false},
        AddressApplyCase{"friendly_name_write", "[UI] ERROR: RegQueryValueEx/SetFriendryName\n",
                         false},
        AddressApplyCase{"service_manager", "", true}),
    [](const testing::TestParamInfo<AddressApplyCase>& info) {
        return std::string(info.param.name);
    });

// The answers of the page procedures to the notifications and commands they do not act on.
TEST_F(PropertyPages, NotificationsAndCommandsAnswerAsThePagesDefine)
{
    Show();
    for (std::size_t index : {kPreference, kConnection}) {
        HWND p = page(index);
        // A nonzero result is planted first, so a 0 afterwards shows that the page wrote it.
        SetWindowLongPtrW(p, DWLP_MSGRESULT, 5);
        PSHNOTIFY kill{{host_->sheet(), 0, PSN_KILLACTIVE}, 0};
        EXPECT_EQ(SendMessageW(p, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&kill)), TRUE) << index;
        EXPECT_EQ(GetWindowLongPtrW(p, DWLP_MSGRESULT), 0) << "the page may be left, " << index;
        SetWindowLongPtrW(p, DWLP_MSGRESULT, 5);
        PSHNOTIFY other{{host_->sheet(), 0, PSN_SETACTIVE}, 0};
        // Handled or not, the result is set to 0; the two cases differ in the returned TRUE or
        // FALSE.
        EXPECT_EQ(SendMessageW(p, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&other)), FALSE) << index;
        EXPECT_EQ(GetWindowLongPtrW(p, DWLP_MSGRESULT), 0) << index;
    }
    HWND preference = page(kPreference);
    EXPECT_EQ(SendMessageW(preference, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0), TRUE);
    EXPECT_TRUE(host_->apply_enabled());
    // Applied here to disable Apply again, so the check at the end sees only what the later
    // messages did.
    EXPECT_TRUE(host_->apply());
    // A notification of the check box other than a click.
    EXPECT_EQ(SendMessageW(preference, WM_COMMAND, MAKEWPARAM(1000, EN_CHANGE), 0), FALSE);
    EXPECT_EQ(SendMessageW(preference, WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED), 0), FALSE);
    HWND connection = page(kConnection);
    EXPECT_EQ(SendMessageW(connection, WM_COMMAND, MAKEWPARAM(1012, EN_CHANGE), 0), TRUE);
    // The Connection page answers TRUE to commands from its edit and its label alike, though
    // neither enables Apply.
    EXPECT_EQ(SendMessageW(connection, WM_COMMAND, MAKEWPARAM(1013, BN_CLICKED), 0), TRUE);
    EXPECT_FALSE(host_->apply_enabled()) << "only the Preference check boxes enable Apply";
    EXPECT_EQ(SendMessageW(preference, WM_USER, 0, 0), FALSE);
    EXPECT_EQ(SendMessageW(connection, WM_USER, 0, 0), FALSE);
}

// Reached directly, on an extension object of the test's own: the page's edits are shorter
// than the name's buffer of 300 characters.
TEST_F(PropertyPages, AFriendlyNameThatDoesNotFitIsRefused)
{
    // Created without an outer object as a ShellPropertyExtension, so the static_cast below may
    // turn the interface pointer back into the class.
    IShellExtInit* init = nullptr;
    ASSERT_EQ(
        ShellPropertyExtension::Create(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&init)),
        S_OK);
    ASSERT_EQ(init->Initialize(nullptr, data_, nullptr), S_OK);
    auto* object = static_cast<ShellPropertyExtension*>(init);
    // "Ardeno Z40 (" + address + ")" and the terminator: 13 + 287 + 1 = 301 characters.
    const std::u16string too_long(287, u'a');
    // 0x8007007A is ERROR_INSUFFICIENT_BUFFER, 122, as an HRESULT: a name too long is refused, not
    // cut short.
    EXPECT_EQ(brenvik::WriteFriendlyName(object, brenvik::kModelName, too_long.c_str()),
              static_cast<HRESULT>(0x8007007A));
    EXPECT_FALSE(platform_test::get_value(HKEY_LOCAL_MACHINE, kInstanceKey, u"FriendlyName"));
    EXPECT_TRUE(platform_test::service_calls().empty());
    // One character less fits to the last place: 13 + 286 + 1 = 300.
    const std::u16string fits(286, u'a');
    EXPECT_EQ(brenvik::WriteFriendlyName(object, brenvik::kModelName, fits.c_str()), S_OK);
    EXPECT_EQ(platform_test::get_string(HKEY_LOCAL_MACHINE, kInstanceKey, u"FriendlyName"),
              u"Ardeno Z40 (" + fits + u")");
    EXPECT_EQ(brenvik::WriteFriendlyName(nullptr, brenvik::kModelName, fits.c_str()), E_FAIL);
    // The test's own object must go before TearDown asks whether the server can unload.
    init->Release();
}

}  // namespace
