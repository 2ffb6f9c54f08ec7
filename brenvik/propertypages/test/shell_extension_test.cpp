#include "device_discovery.h"
#include "loaded_server.h"
#include "module.h"
#include "page_procedures.h"
#include "platform_doubles.h"
#include "platform_test.h"
#include "registry.h"
#include "served_classes.h"
#include "sheet_host.h"
#include "shell_extension.h"
#include "shell_extensions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The module's entry and resource table, linked into the test from the module's units.
extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
extern "C" const ResourceDirectory* ModuleResourceDirectory();

namespace {

using platform_test::TestDataObject;
using platform_test::TestWiaDeviceManager;
using platform_test::TestWiaItem;

const std::u16string imaging = u"{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}";
const std::u16string class_root = u"SYSTEM\\CurrentControlSet\\Control\\Class\\" + imaging;
const std::u16string device_0001 = imaging + u"\\0001";

// "WIAItemNames" data: each name with its terminator, then the closing empty string.
std::vector<BYTE> names_block(const std::vector<std::u16string>& names)
{
    std::u16string text;
    for (const std::u16string& n : names)
        text += n + u'\0';
    text += u'\0';
    std::vector<BYTE> bytes(text.size() * 2);
    std::memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}

// An instance key of the imaging class with its "DeviceID" (none when null) and, if asked, its
// DeviceData key.
void add_instance(const std::u16string& name, const char16_t* device_id, bool device_data = true)
{
    const std::u16string key = class_root + u"\\" + name;
    platform_test::create_key(HKEY_LOCAL_MACHINE, key);
    if (device_id != nullptr)
        platform_test::set_value(HKEY_LOCAL_MACHINE, key, u"DeviceID", REG_SZ,
                                 platform_test::sz_bytes(device_id));
    if (device_data)
        platform_test::create_key(HKEY_LOCAL_MACHINE, key + u"\\DeviceData");
}

// The traces of a lookup that opened `paths` in order and found the last one as `device_id`.
std::string found_trace(const std::u16string& device_id, const std::u16string& device_path)
{
    return "SYSTEM\\CurrentControlSet\\Control\\Class\\" + utf8(device_path) + "\n" +
           "found ClassId: " + utf8(device_id) + "->" + utf8(device_path) + "\n";
}

class ShellExtension : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        manager_ = TestWiaDeviceManager::create();
        root_ = TestWiaItem::create(WiaItemTypeRoot | WiaItemTypeDevice);
        data_ = TestDataObject::create();
        platform_test::install_wia_device_manager(manager_);
        ASSERT_EQ(server().create(CLSID_ShellPropertyExtension, nullptr, IID_IShellExtInit,
                                  reinterpret_cast<void**>(&init_)),
                  S_OK);
    }
    void TearDown() override
    {
        EXPECT_EQ(init_->Release(), 0u);
        EXPECT_EQ(data_->Release(), 0u);
        platform_test::reset();  // gives the class table's reference on the manager back
        EXPECT_EQ(manager_->Release(), 0u);
        EXPECT_EQ(root_->references(), 1u) << "the extension gave every item reference back";
        root_->Release();
        ServerFixture::TearDown();
    }
    // One name offered, the device known to the manager and its instance key present.
    void offer_device(const std::u16string& name)
    {
        data_->offer(u"WIAItemNames", names_block({name}));
        manager_->add_device(name, root_);
    }
    HRESULT initialize() { return init_->Initialize(nullptr, data_, nullptr); }

    TestWiaDeviceManager* manager_ = nullptr;
    TestWiaItem* root_ = nullptr;
    TestDataObject* data_ = nullptr;
    IShellExtInit* init_ = nullptr;
};

TEST_F(ShellExtension, FindsTheDeviceOfOneName)
{
    add_instance(u"0000", u"{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\0000");
    add_instance(u"0001", device_0001.c_str());
    offer_device(device_0001);
    EXPECT_EQ(initialize(), S_OK);
    ASSERT_EQ(data_->requests().size(), 1u);
    const FORMATETC& f = data_->requests()[0];
    EXPECT_EQ(f.cfFormat, RegisterClipboardFormatW(u"WIAItemNames"));
    EXPECT_EQ(f.ptd, nullptr);
    EXPECT_EQ(f.dwAspect, DVASPECT_CONTENT);
    EXPECT_EQ(f.lindex, -1);
    EXPECT_EQ(f.tymed, TYMED_HGLOBAL);
    EXPECT_EQ(manager_->requested(), std::vector<std::u16string>{device_0001});
    EXPECT_EQ(platform_test::last_create_context(), CLSCTX_LOCAL_SERVER);
    EXPECT_EQ(platform_test::debug_text(),
              "SYSTEM\\CurrentControlSet\\Control\\Class\\" + utf8(imaging) + "\\0000\n" +
                  "unmatch ClassId:" + utf8(device_0001) + "->" + utf8(imaging) + "\\0000\n" +
                  found_trace(device_0001, device_0001));
    EXPECT_EQ(root_->references(), 3u) << "the test, the manager and the extension hold it";
}

TEST_F(ShellExtension, DeviceIdMatchesIgnoringCase)
{
    add_instance(u"0001", u"{6bdd1fc6-810f-11d0-bec7-08002be2092f}\\0001");
    offer_device(device_0001);
    EXPECT_EQ(initialize(), S_OK);
    EXPECT_EQ(platform_test::debug_text(), found_trace(device_0001, device_0001));
}

TEST_F(ShellExtension, NullDataObjectIsAnInvalidArgument)
{
    EXPECT_EQ(init_->Initialize(nullptr, nullptr, nullptr), E_INVALIDARG);
}

// Blocks that do not give exactly one name closed inside the block.
struct BadNames {
    const char* what;
    std::vector<BYTE> bytes;
};

class ShellExtensionNames : public ShellExtension,
                            public ::testing::WithParamInterface<BadNames> {};

TEST_P(ShellExtensionNames, FailWithoutLookingForTheDevice)
{
    add_instance(u"0001", device_0001.c_str());
    manager_->add_device(device_0001, root_);
    data_->offer(u"WIAItemNames", GetParam().bytes);
    EXPECT_EQ(initialize(), E_FAIL);
    EXPECT_TRUE(manager_->requested().empty());
    EXPECT_EQ(platform_test::debug_text(), "");
}

std::vector<BYTE> cut(std::vector<BYTE> bytes, std::size_t drop)
{
    bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(drop), bytes.end());
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ShellExtensionNames,
    ::testing::Values(BadNames{"two_names", names_block({device_0001, u"other"})},
                      BadNames{"no_name", names_block({})}, BadNames{"empty_block", {}},
                      BadNames{"unclosed_list", cut(names_block({device_0001}), 2)},
                      BadNames{"unterminated_name", cut(names_block({device_0001}), 4)},
                      BadNames{"odd_size_cutting_the_close", cut(names_block({device_0001}), 1)}),
    [](const ::testing::TestParamInfo<BadNames>& info) { return std::string(info.param.what); });

TEST_F(ShellExtension, OddSizedBlockClosedInsideIsRead)
{
    add_instance(u"0001", device_0001.c_str());
    manager_->add_device(device_0001, root_);
    std::vector<BYTE> bytes = names_block({device_0001});
    bytes.push_back(0x41);
    data_->offer(u"WIAItemNames", bytes);
    EXPECT_EQ(initialize(), S_OK);
}

TEST_F(ShellExtension, FailedDataRequestFails)
{
    offer_device(device_0001);
    add_instance(u"0001", device_0001.c_str());
    data_->fail_get_data(DV_E_FORMATETC);
    EXPECT_EQ(initialize(), E_FAIL);
    EXPECT_TRUE(manager_->requested().empty());
}

TEST_F(ShellExtension, SecondColonPartStillLooksTheKeyUpButFails)
{
    add_instance(u"0001", device_0001.c_str());
    offer_device(device_0001 + u":extra");
    EXPECT_EQ(initialize(), E_FAIL);
    EXPECT_TRUE(manager_->requested().empty());
    EXPECT_EQ(platform_test::debug_text(), found_trace(device_0001, device_0001));
}

TEST_F(ShellExtension, EmptyPartsAfterTheColonAreNoSecondPart)
{
    add_instance(u"0001", device_0001.c_str());
    data_->offer(u"WIAItemNames", names_block({device_0001 + u"::"}));
    manager_->add_device(device_0001, root_);
    EXPECT_EQ(initialize(), S_OK);
    EXPECT_EQ(manager_->requested(), std::vector<std::u16string>{device_0001});
}

TEST_F(ShellExtension, UnknownDeviceFails)
{
    add_instance(u"0001", u"another device");
    offer_device(device_0001);
    EXPECT_EQ(initialize(), E_FAIL);
    EXPECT_EQ(platform_test::debug_text(),
              "SYSTEM\\CurrentControlSet\\Control\\Class\\" + utf8(device_0001) + "\n" +
                  "unmatch ClassId:" + utf8(device_0001) + "->another device\n");
}

TEST_F(ShellExtension, InstanceKeyWithoutFullAccessIsSkipped)
{
    add_instance(u"0001", device_0001.c_str());
    platform_test::deny_key_rights(HKEY_LOCAL_MACHINE, class_root + u"\\0001", KEY_SET_VALUE);
    offer_device(device_0001);
    EXPECT_EQ(initialize(), E_FAIL);
    EXPECT_EQ(platform_test::debug_text(), "SYSTEM\\CurrentControlSet\\Control\\Class\\" +
                                               utf8(device_0001) + "\nSubkey open error\n");
}

TEST_F(ShellExtension, DeviceDataWithoutFullAccessFails)
{
    add_instance(u"0001", device_0001.c_str());
    platform_test::deny_key_rights(HKEY_LOCAL_MACHINE, class_root + u"\\0001\\DeviceData",
                                   KEY_SET_VALUE);
    offer_device(device_0001);
    EXPECT_EQ(initialize(), E_FAIL);
}

TEST_F(ShellExtension, MissingDeviceDataFails)
{
    add_instance(u"0001", device_0001.c_str(), false);
    offer_device(device_0001);
    EXPECT_EQ(initialize(), E_FAIL);
}

TEST_F(ShellExtension, MissingClassKeyFails)
{
    offer_device(device_0001);
    EXPECT_EQ(initialize(), E_FAIL);
    EXPECT_EQ(platform_test::debug_text(), "");
}

class ShellExtensionManager : public ShellExtension,
                              public ::testing::WithParamInterface<HRESULT> {};

TEST_P(ShellExtensionManager, FailureOfTheDeviceManagerIsReturned)
{
    add_instance(u"0001", device_0001.c_str());
    offer_device(device_0001);
    platform_test::install_wia_device_manager(manager_, GetParam());
    EXPECT_EQ(initialize(), GetParam());
    EXPECT_EQ(platform_test::debug_text(), found_trace(device_0001, device_0001))
        << "the key is looked up all the same";
}

INSTANTIATE_TEST_SUITE_P(Results, ShellExtensionManager,
                         ::testing::Values(E_ACCESSDENIED, E_OUTOFMEMORY,
                                           static_cast<HRESULT>(0x80210015)));

TEST_F(ShellExtension, UnregisteredDeviceManagerIsReturned)
{
    add_instance(u"0001", device_0001.c_str());
    offer_device(device_0001);
    platform_test::unregister_class_object(CLSID_WiaDevMgr);
    EXPECT_EQ(initialize(), REGDB_E_CLASSNOTREG);
}

TEST_F(ShellExtension, DeviceCreationFailureIsReturned)
{
    add_instance(u"0001", device_0001.c_str());
    data_->offer(u"WIAItemNames", names_block({device_0001}));
    manager_->add_device(device_0001, nullptr, static_cast<HRESULT>(0x80210006));
    EXPECT_EQ(initialize(), static_cast<HRESULT>(0x80210006));
}

TEST_F(ShellExtension, DeviceIdWithoutMemoryIsOutOfMemory)
{
    add_instance(u"0001", device_0001.c_str());
    offer_device(device_0001);
    platform_test::fail_next_bstr_allocations(1);
    EXPECT_EQ(initialize(), E_OUTOFMEMORY);
    EXPECT_TRUE(manager_->requested().empty());
}

// The item the device manager gives must answer its type with the root flag.
struct ItemCase {
    const char* what;
    LONG type;
    HRESULT type_result;
};

class ShellExtensionItem : public ShellExtension, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ShellExtensionItem, ThatIsNotTheRootFails)
{
    add_instance(u"0001", device_0001.c_str());
    TestWiaItem* item = TestWiaItem::create(GetParam().type, GetParam().type_result);
    data_->offer(u"WIAItemNames", names_block({device_0001}));
    manager_->add_device(device_0001, item);
    EXPECT_EQ(initialize(), E_FAIL);
    EXPECT_EQ(init_->Release(), 0u);
    init_ = nullptr;
    EXPECT_EQ(item->references(), 2u) << "held by the manager and the test only";
    ASSERT_EQ(server().create(CLSID_ShellPropertyExtension, nullptr, IID_IShellExtInit,
                              reinterpret_cast<void**>(&init_)),
              S_OK);
    item->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Items, ShellExtensionItem,
    ::testing::Values(ItemCase{"folder", WiaItemTypeFolder | WiaItemTypeDevice, S_OK},
                      ItemCase{"type_unknown", WiaItemTypeRoot, E_FAIL}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.what); });

TEST_F(ShellExtension, NullItemFromTheManagerFails)
{
    add_instance(u"0001", device_0001.c_str());
    data_->offer(u"WIAItemNames", names_block({device_0001}));
    manager_->add_device(device_0001, nullptr, S_OK);
    EXPECT_EQ(initialize(), E_FAIL);
}

TEST_F(ShellExtension, ItemOfTheFirstDataObjectStillReadsTheNames)
{
    add_instance(u"0001", device_0001.c_str());
    offer_device(device_0001);
    TestWiaItem* offered = TestWiaItem::create(WiaItemTypeRoot);
    data_->answer_item(offered);
    EXPECT_EQ(initialize(), S_OK);
    EXPECT_EQ(data_->requests().size(), 1u);
    EXPECT_EQ(manager_->requested().size(), 1u);
    EXPECT_EQ(offered->references(), 2u) << "the offered item was let go for the device's root";
    data_->answer_item(nullptr);
    EXPECT_EQ(offered->Release(), 0u);
}

TEST_F(ShellExtension, LaterItemIsCheckedWithoutALookup)
{
    add_instance(u"0001", device_0001.c_str());
    offer_device(device_0001);
    ASSERT_EQ(initialize(), S_OK);
    TestWiaItem* root = TestWiaItem::create(WiaItemTypeRoot);
    TestWiaItem* folder = TestWiaItem::create(WiaItemTypeFolder);
    data_->answer_item(root);
    platform_test::clear_debug_output();
    EXPECT_EQ(initialize(), S_OK);
    EXPECT_EQ(root_->references(), 2u) << "the previous item was released";
    data_->answer_item(folder);
    EXPECT_EQ(initialize(), E_FAIL);
    EXPECT_EQ(root->references(), 1u) << "released by the extension for the folder";
    EXPECT_EQ(data_->requests().size(), 1u) << "no second read of the names";
    EXPECT_EQ(platform_test::debug_text(), "");
    data_->answer_item(nullptr);
    EXPECT_EQ(root->Release(), 0u);
    EXPECT_EQ(init_->Release(), 0u);
    init_ = nullptr;
    EXPECT_EQ(folder->Release(), 0u);
    ASSERT_EQ(server().create(CLSID_ShellPropertyExtension, nullptr, IID_IShellExtInit,
                              reinterpret_cast<void**>(&init_)),
              S_OK);
}

// A failed lookup holds no device path: the text of the selection never stands in for one.
TEST_F(ShellExtension, FailedLookupHoldsNoPath)
{
    offer_device(device_0001);
    ASSERT_EQ(initialize(), E_FAIL);
    TestWiaItem* root = TestWiaItem::create(WiaItemTypeRoot);
    data_->answer_item(root);
    EXPECT_EQ(initialize(), E_FAIL);
    EXPECT_EQ(data_->requests().size(), 2u) << "the names are read again";
    data_->answer_item(nullptr);
    EXPECT_EQ(init_->Release(), 0u);
    init_ = nullptr;
    EXPECT_EQ(root->Release(), 0u);
    ASSERT_EQ(server().create(CLSID_ShellPropertyExtension, nullptr, IID_IShellExtInit,
                              reinterpret_cast<void**>(&init_)),
              S_OK);
}

TEST_F(ShellExtension, SettingsPathThatDoesNotFitFails)
{
    // The instance path fits its 260 characters; with "\DeviceData" it passes 256.
    const std::size_t room = 255 - class_root.size() - 1;
    const std::u16string name(room - 4, u'n');
    add_instance(name, device_0001.c_str());
    offer_device(device_0001);
    EXPECT_EQ(initialize(), E_FAIL);
    EXPECT_NE(platform_test::debug_text().find("found ClassId: "), std::string::npos);
}

// ---- Pages (the module's units, with dialog procedures of the test)

INT_PTR test_page_procedure(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

class Pages : public PlatformFixture {
protected:
    void SetUp() override
    {
        PlatformFixture::SetUp();
        instance_ =
            platform_test::attach_module(u"/units/libbrenvik.so", ModuleResourceDirectory());
        DllMain(instance_, DLL_PROCESS_ATTACH, nullptr);
        before_ = InstallPageProcedures({&test_page_procedure, &test_page_procedure});
        ASSERT_EQ(ShellPropertyExtension::Create(nullptr, IID_IShellPropSheetExt,
                                                 reinterpret_cast<void**>(&sheet_)),
                  S_OK);
    }
    void TearDown() override
    {
        EXPECT_EQ(sheet_->Release(), 0u);
        InstallPageProcedures(before_);
        EXPECT_EQ(platform_test::live_property_pages(), 0);
        DllMain(instance_, DLL_PROCESS_DETACH, nullptr);
        platform_test::detach_module(instance_);
        PlatformFixture::TearDown();
    }
    // AddPages through a host; returns the object's reference count afterwards. The sheet is
    // never shown, so no page closes and gives its reference back: the test does that.
    ULONG add_pages(platform_test::PropertySheetHost& host)
    {
        EXPECT_EQ(sheet_->AddPages(host.add_page_callback(), host.add_page_value()), E_FAIL);
        ULONG count = sheet_->AddRef();
        sheet_->Release();
        for (std::size_t i = 0; i < host.page_count(); ++i)
            sheet_->Release();
        return count - 1;
    }

    HINSTANCE instance_ = nullptr;
    PageProcedures before_;
    IShellPropSheetExt* sheet_ = nullptr;
};

TEST_F(Pages, BothPagesAreAddedEachHoldingAReference)
{
    platform_test::PropertySheetHost host;
    EXPECT_EQ(add_pages(host), 3u) << "the test's one and the pages' two";
    EXPECT_EQ(host.pages_offered(), 2u);
    ASSERT_EQ(host.page_count(), 2u);
    EXPECT_EQ(host.title(0), u"Preference");
    EXPECT_EQ(host.title(1), u"Connection");
}

TEST_F(Pages, RefusedPageHoldsNothingAndIsDestroyed)
{
    platform_test::PropertySheetHost host;
    host.refuse_page(1);
    EXPECT_EQ(add_pages(host), 2u) << "the test's one and one page's";
    EXPECT_EQ(host.pages_offered(), 2u);
    ASSERT_EQ(host.page_count(), 1u);
    EXPECT_EQ(host.title(0), u"Preference");
    EXPECT_EQ(platform_test::live_property_pages(), 1) << "the refused page was destroyed";
}

TEST_F(Pages, TitlesComeFromTheUsersLanguageOrTheNeutralTable)
{
    platform_test::set_user_language(1049);  // no table of its own: the neutral one
    platform_test::PropertySheetHost host;
    EXPECT_EQ(add_pages(host), 3u);
    EXPECT_EQ(host.title(0), u"Preference");
}

TEST_F(Pages, PageWithoutAProcedureIsNotCreated)
{
    InstallPageProcedures({&test_page_procedure, nullptr});
    platform_test::PropertySheetHost host;
    EXPECT_EQ(add_pages(host), 2u);
    EXPECT_EQ(host.pages_offered(), 1u);
    EXPECT_EQ(host.title(0), u"Preference");
}

// ---- Device discovery on its own (the module's units)

class Discovery : public PlatformFixture {
protected:
    void TearDown() override
    {
        EXPECT_EQ(platform_test::open_key_handles(), 0);
        PlatformFixture::TearDown();
    }
};

TEST_F(Discovery, ShortIdFindsALongPath)
{
    const std::u16string name(150, u'7');
    add_instance(name, u"x");
    EXPECT_EQ(FindDeviceInstanceKey(u"X"), imaging + u"\\" + name);
}

TEST_F(Discovery, PathThatDoesNotFitIsSkipped)
{
    const std::u16string name(255, u'a');
    add_instance(name, u"dev");
    add_instance(u"b", u"dev");
    EXPECT_EQ(FindDeviceInstanceKey(u"dev"), imaging + u"\\b");
    EXPECT_EQ(platform_test::debug_text(),
              "Subkey open error\n" + found_trace(u"dev", imaging + u"\\b"));
}

TEST_F(Discovery, EachReadStartsFromAClearedBuffer)
{
    add_instance(u"0001", u"a long device id of the first key");
    add_instance(u"0002", nullptr);
    platform_test::set_value(HKEY_LOCAL_MACHINE, class_root + u"\\0003", u"DeviceID", REG_SZ,
                             {'s', 0, 'h', 0, 'o', 0});  // no terminator
    add_instance(u"0004", u"dev");
    EXPECT_EQ(FindDeviceInstanceKey(u"dev"), imaging + u"\\0004");
    const std::string prefix = "SYSTEM\\CurrentControlSet\\Control\\Class\\" + utf8(imaging);
    EXPECT_EQ(platform_test::debug_text(),
              prefix + "\\0001\nunmatch ClassId:dev->a long device id of the first key\n" + prefix +
                  "\\0002\nunmatch ClassId:dev->\n" + prefix +
                  "\\0003\nunmatch ClassId:dev->sho\n" + found_trace(u"dev", imaging + u"\\0004"));
}

TEST_F(Discovery, UnterminatedValueMatchesAtItsLength)
{
    platform_test::set_value(HKEY_LOCAL_MACHINE, class_root + u"\\0001", u"DeviceID", REG_SZ,
                             {'d', 0, 'e', 0, 'v', 0});
    EXPECT_EQ(FindDeviceInstanceKey(u"DEV"), imaging + u"\\0001");
}

TEST_F(Discovery, ValueLongerThanItsBufferReadsAsEmpty)
{
    const std::u16string long_id(300, u'q');
    add_instance(u"0001", long_id.c_str());
    EXPECT_EQ(FindDeviceInstanceKey(long_id.c_str()), std::nullopt);
    EXPECT_EQ(FindDeviceInstanceKey(u""), std::nullopt);
}

// Every block of a family of small blocks (whole and odd sizes, names of 'a' and ':', NULs
// anywhere) against a reference reading of the format: count the names before the first empty
// string; a block whose names do not close inside its whole characters gives nothing.
TEST_F(Discovery, ItemNamesAgreeWithAReferenceReading)
{
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    int with_one_name = 0, with_more = 0, unclosed = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<BYTE> bytes(next() % 24);
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const char16_t pick[] = {u'\0', u'a', u':', u'\0'};
            char16_t c = pick[next() % 4];
            bytes[i] = static_cast<BYTE>(c & 0xFF);
            bytes[i + 1] = static_cast<BYTE>(c >> 8);
        }
        if (bytes.size() % 2 == 1)
            bytes.back() = static_cast<BYTE>(next());
        // Reference: walk whole characters.
        std::vector<char16_t> units(bytes.size() / 2);
        if (!units.empty())
            std::memcpy(units.data(), bytes.data(), units.size() * 2);
        int count = 0;
        std::size_t i = 0;
        bool closed = false;
        for (;;) {
            if (i >= units.size())
                break;
            if (units[i] == u'\0') {
                closed = true;
                break;
            }
            std::size_t end = i;
            while (end < units.size() && units[end] != u'\0')
                ++end;
            if (end >= units.size())
                break;
            ++count;
            i = end + 1;
        }
        TestDataObject* data = TestDataObject::create();
        data->offer(u"WIAItemNames", bytes);
        WiaItemNames names = GetWiaItemNames(data);
        data->Release();
        ASSERT_EQ(names.count, closed ? count : 0)
            << "round " << round << ", " << bytes.size() << " bytes";
        if (closed) {
            ASSERT_EQ(names.block.size(), i + 1) << "round " << round;
            EXPECT_TRUE(std::equal(names.block.begin(), names.block.end(), units.begin()))
                << "round " << round;
        } else {
            EXPECT_TRUE(names.block.empty()) << "round " << round;
        }
        ASSERT_EQ(platform_test::live_global_blocks(), 0) << "round " << round;
        with_one_name += closed && count == 1;
        with_more += closed && count > 1;
        unclosed += !closed;
    }
    // The family reaches every kind of block.
    EXPECT_GT(with_one_name, 10);
    EXPECT_GT(with_more, 10);
    EXPECT_GT(unclosed, 10);
}

TEST_F(Discovery, NoDataObjectGivesNoNames)
{
    EXPECT_EQ(GetWiaItemNames(nullptr).count, 0);
}

TEST_F(Discovery, ExtensionHoldsTheFoundPathAndTheRoot)
{
    add_instance(u"0001", device_0001.c_str());
    TestWiaDeviceManager* manager = TestWiaDeviceManager::create();
    TestWiaItem* root = TestWiaItem::create(WiaItemTypeRoot);
    manager->add_device(device_0001, root);
    platform_test::install_wia_device_manager(manager);
    TestDataObject* data = TestDataObject::create();
    data->offer(u"WIAItemNames", names_block({device_0001}));
    ShellPropertyExtension* extension = nullptr;
    ASSERT_EQ(ShellPropertyExtension::Create(nullptr, IID_IShellExtInit,
                                             reinterpret_cast<void**>(&extension)),
              S_OK);
    EXPECT_EQ(extension->DevicePath(), nullptr);
    EXPECT_EQ(extension->item(), nullptr);
    EXPECT_EQ(extension->Initialize(nullptr, data, nullptr), S_OK);
    ASSERT_NE(extension->DevicePath(), nullptr);
    EXPECT_EQ(std::u16string(extension->DevicePath()), device_0001);
    EXPECT_EQ(extension->item(), root);
    EXPECT_EQ(extension->Release(), 0u);
    EXPECT_EQ(root->references(), 2u);
    data->Release();
    platform_test::reset();
    manager->Release();
    EXPECT_EQ(root->Release(), 0u);
}

}  // namespace
