#include "loaded_server.h"
#include "platform_test.h"
#include "registry.h"
#include "served_classes.h"
#include "shell_extensions.h"
#include "typelib.h"
#include "wia.h"

#include <gtest/gtest.h>

#include <string>

const char* server_library_path()
{
    return brenvik_LIBRARY_PATH;
}

namespace {

using platform_test::get_string;
using platform_test::key_exists;

constexpr IID iid_unknown_here = guid_of("{12345678-1234-1234-1234-123456789ABC}");
const std::u16string shell_clsid = u"CLSID\\{58CE8329-06EA-407b-BBEB-6526017BABE8}";
const std::u16string dialog_clsid = u"CLSID\\{25FA8FBF-CB67-49da-9EF7-32F68DDC4A42}";
const std::u16string ui_class = u"CLSID\\{C9FD2920-6668-442e-A6CC-439940DC658F}";
const std::u16string type_library = u"TypeLib\\{FBCA57D4-1C22-40F9-863A-6D263655DE41}\\1.0";

using Server = ServerFixture;

TEST_F(Server, LoadsWithThreadNotificationsOff)
{
    ASSERT_NE(server().module(), nullptr);
    EXPECT_FALSE(platform_test::thread_notifications_enabled(server().module()));
    WCHAR name[1024];
    DWORD n = GetModuleFileNameW(server().module(), name, 1024);
    EXPECT_EQ(std::u16string(name, n), server().path());
    EXPECT_EQ(server().can_unload_now(), S_OK);
}

TEST_F(Server, UnloadsWhenTheHostFreesIt)
{
    const int before = platform_test::loaded_modules();
    {
        LoadedServer second(server_library_path());
        EXPECT_EQ(second.module(), server().module()) << "the same module counts up";
        EXPECT_EQ(platform_test::loaded_modules(), before + 1);
    }
    EXPECT_EQ(platform_test::loaded_modules(), before);
}

TEST_F(Server, OtherClassesAreNotAvailable)
{
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(server().get_class_object(iid_unknown_here, IID_IClassFactory, &object),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(server().get_class_object(CLSID_WiaDialogExtension, IID_IClassFactory, nullptr),
              E_POINTER);
}

class ServedClassCase : public ServerFixture, public ::testing::WithParamInterface<CLSID> {};

TEST_P(ServedClassCase, ClassObjectIsCreatedOnceAndKept)
{
    IClassFactory* first = nullptr;
    IUnknown* again = nullptr;
    ASSERT_EQ(
        server().get_class_object(GetParam(), IID_IClassFactory, reinterpret_cast<void**>(&first)),
        S_OK);
    ASSERT_EQ(server().get_class_object(GetParam(), IID_IUnknown, reinterpret_cast<void**>(&again)),
              S_OK);
    EXPECT_EQ(static_cast<IUnknown*>(first), again);
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(server().get_class_object(GetParam(), iid_unknown_here, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    again->Release();
    first->Release();
}

TEST_P(ServedClassCase, LiveObjectsAndLocksKeepTheModule)
{
    IClassFactory* factory = nullptr;
    ASSERT_EQ(server().get_class_object(GetParam(), IID_IClassFactory,
                                        reinterpret_cast<void**>(&factory)),
              S_OK);
    EXPECT_EQ(server().can_unload_now(), S_OK) << "a class object alone does not lock";
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&a)), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&b)), S_OK);
    EXPECT_NE(a, b);
    EXPECT_EQ(server().can_unload_now(), S_FALSE);
    a->Release();
    EXPECT_EQ(server().can_unload_now(), S_FALSE);
    b->Release();
    EXPECT_EQ(server().can_unload_now(), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(server().can_unload_now(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(server().can_unload_now(), S_OK);
    factory->Release();
}

TEST_P(ServedClassCase, FailedQueryDestroysTheNewObject)
{
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(server().create(GetParam(), nullptr, iid_unknown_here, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(server().can_unload_now(), S_OK);
    EXPECT_EQ(server().create(GetParam(), nullptr, IID_IUnknown, nullptr), E_POINTER);
}

// An outer object that counts the references its inner object adds through it.
struct Outer final : IUnknown {
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
};

TEST_P(ServedClassCase, AggregatesOnlyForIUnknown)
{
    Outer outer;
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(server().create(GetParam(), &outer, IID_IShellExtInit, &object),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    IUnknown* inner = nullptr;
    ASSERT_EQ(server().create(GetParam(), &outer, IID_IUnknown, reinterpret_cast<void**>(&inner)),
              S_OK);
    EXPECT_EQ(outer.refs, 1u) << "the inner unknown is counted on itself";
    EXPECT_EQ(server().can_unload_now(), S_FALSE);
    IUnknown* same = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&same)), S_OK);
    EXPECT_EQ(same, inner) << "the non-delegating unknown answers itself";
    same->Release();
    const IID& own =
        GetParam() == CLSID_ShellPropertyExtension ? IID_IShellPropSheetExt : IID_IWiaUIExtension;
    IUnknown* face = nullptr;
    ASSERT_EQ(inner->QueryInterface(own, reinterpret_cast<void**>(&face)), S_OK);
    EXPECT_EQ(outer.refs, 2u) << "interfaces of the inner object count on the outer one";
    face->AddRef();
    EXPECT_EQ(outer.refs, 3u);
    face->Release();
    face->Release();
    EXPECT_EQ(outer.refs, 1u);
    EXPECT_EQ(inner->Release(), 0u);
    EXPECT_EQ(server().can_unload_now(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Classes, ServedClassCase,
                         ::testing::Values(CLSID_ShellPropertyExtension, CLSID_WiaDialogExtension),
                         [](const ::testing::TestParamInfo<CLSID>& info) {
                             return info.param == CLSID_ShellPropertyExtension
                                        ? std::string("ShellPropertyExtension")
                                        : std::string("WiaDialogExtension");
                         });

TEST_F(Server, ShellExtensionAnswersItsInterfacesWithOneIdentity)
{
    IShellExtInit* init = nullptr;
    ASSERT_EQ(server().create(CLSID_ShellPropertyExtension, nullptr, IID_IShellExtInit,
                              reinterpret_cast<void**>(&init)),
              S_OK);
    IContextMenu* menu = nullptr;
    IShellPropSheetExt* sheet = nullptr;
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    ASSERT_EQ(init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
    ASSERT_EQ(menu->QueryInterface(IID_IShellPropSheetExt, reinterpret_cast<void**>(&sheet)), S_OK);
    ASSERT_EQ(sheet->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a)), S_OK);
    ASSERT_EQ(menu->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b)), S_OK);
    EXPECT_EQ(a, b);
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(init->QueryInterface(IID_IWiaUIExtension, &none), E_NOINTERFACE);
    EXPECT_EQ(menu->QueryContextMenu(nullptr, 0, 1, 2, 0), E_NOTIMPL);
    EXPECT_EQ(menu->InvokeCommand(nullptr), E_NOTIMPL);
    CHAR text[8];
    EXPECT_EQ(menu->GetCommandString(0, 0, nullptr, text, 8), E_NOTIMPL);
    EXPECT_EQ(sheet->ReplacePage(0, nullptr, 0), E_NOTIMPL);
    for (IUnknown* p : {static_cast<IUnknown*>(init), static_cast<IUnknown*>(menu),
                        static_cast<IUnknown*>(sheet), a, b})
        p->Release();
}

TEST_F(Server, DialogExtensionImplementsNoMethod)
{
    IWiaUIExtension* ui = nullptr;
    ASSERT_EQ(server().create(CLSID_WiaDialogExtension, nullptr, IID_IWiaUIExtension,
                              reinterpret_cast<void**>(&ui)),
              S_OK);
    EXPECT_EQ(ui->DeviceDialog(nullptr), E_NOTIMPL);
    EXPECT_EQ(ui->GetDeviceIcon(nullptr, nullptr, 32), E_NOTIMPL);
    EXPECT_EQ(ui->GetDeviceBitmapLogo(nullptr, nullptr, 64, 64), E_NOTIMPL);
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(ui->QueryInterface(IID_IShellExtInit, &none), E_NOINTERFACE);
    EXPECT_EQ(ui->Release(), 0u);
}

// ---- Registration

using Registration = ServerFixture;

TEST_F(Registration, RegistersBothClassesTheHandlersAndTheTypeLibrary)
{
    ASSERT_EQ(server().register_server(), S_OK);
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, shell_clsid, u""), u"WIA shell extension Class");
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, shell_clsid + u"\\InprocServer32", u""),
              server().path());
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, shell_clsid + u"\\InprocServer32", u"ThreadingModel"),
              u"Apartment");
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, dialog_clsid, u""), u"WIA dialog extension");
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, dialog_clsid + u"\\InprocServer32", u""),
              server().path());
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, dialog_clsid + u"\\InprocServer32", u"ThreadingModel"),
              u"Apartment");
    for (const char16_t* handler :
         {u"\\shellex\\ContextMenuHandlers\\{58CE8329-06EA-407b-BBEB-6526017BABE8}",
          u"\\shellex\\PropertySheetHandlers\\{58CE8329-06EA-407b-BBEB-6526017BABE8}",
          u"\\shellex\\WiaDialogExtensionHandlers\\{25FA8FBF-CB67-49da-9EF7-32F68DDC4A42}"})
        EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, ui_class + handler, u""), u"WIA extension")
            << utf8(handler);
    EXPECT_EQ(platform_test::subkey_names(HKEY_CLASSES_ROOT, u"CLSID").size(), 3u);
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, type_library, u""), u"WIAAIOExtLib");
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, type_library + u"\\409\\win64", u""), server().path());
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, type_library + u"\\FLAGS", u""), u"0");
}

TEST_F(Registration, TypeLibraryResourceDescribesTwoCoclasses)
{
    ITypeLib* library = nullptr;
    ASSERT_EQ(LoadTypeLib(server().path().c_str(), &library), S_OK);
    ASSERT_EQ(library->GetTypeInfoCount(), 2u);
    const struct {
        const char16_t* name;
        GUID clsid;
        const char16_t* help;
    } expected[] = {
        {u"ShellExt", guid_of("{73D60A51-381A-463C-B9A4-030D328F53C9}"), u"Shell extension class"},
        {u"WiaUIExtension", guid_of("{9A29CFFB-C668-4570-A8BD-134BDA676F01}"),
         u"WIA UI extension class"},
    };
    for (UINT i = 0; i < 2; ++i) {
        BSTR name = nullptr, help = nullptr;
        GUID clsid{};
        ASSERT_EQ(library->GetDocumentation(static_cast<INT>(i), &name, &help, nullptr, nullptr),
                  S_OK);
        ASSERT_EQ(library->GetTypeInfoGuid(i, &clsid), S_OK);
        EXPECT_EQ(std::u16string(name), expected[i].name);
        EXPECT_EQ(std::u16string(help), expected[i].help);
        EXPECT_EQ(clsid, expected[i].clsid);
        SysFreeString(name);
        SysFreeString(help);
    }
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->lcid, 0x409u);
    library->ReleaseTLibAttr(attributes);
    library->Release();
}

TEST_F(Registration, UnregisterRemovesTheClassesAndKeepsWhatOthersShare)
{
    ASSERT_EQ(server().register_server(), S_OK);
    ASSERT_EQ(server().unregister_server(), S_OK);
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, shell_clsid));
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, dialog_clsid));
    EXPECT_TRUE(key_exists(HKEY_CLASSES_ROOT, u"CLSID"));
    EXPECT_TRUE(key_exists(HKEY_CLASSES_ROOT, ui_class));
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, ui_class + u"\\shellex"));
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, type_library + u"\\409\\win64", u""), server().path())
        << "the type library stays registered";
    EXPECT_EQ(server().unregister_server(), S_OK) << "keys already absent are no failure";
}

TEST_F(Registration, UnregisterKeepsOtherHandlersOfTheUserInterfaceClass)
{
    platform_test::create_key(HKEY_CLASSES_ROOT,
                              ui_class + u"\\shellex\\PropertySheetHandlers\\{OTHER}");
    ASSERT_EQ(server().register_server(), S_OK);
    ASSERT_EQ(server().unregister_server(), S_OK);
    EXPECT_EQ(platform_test::subkey_names(HKEY_CLASSES_ROOT, ui_class + u"\\shellex"),
              std::vector<std::u16string>{u"PropertySheetHandlers"});
    EXPECT_TRUE(
        key_exists(HKEY_CLASSES_ROOT, ui_class + u"\\shellex\\PropertySheetHandlers\\{OTHER}"));
}

TEST_F(Registration, UnregisterReturnsTheFirstRealRemovalFailure)
{
    ASSERT_EQ(server().register_server(), S_OK);
    platform_test::deny_key_rights(HKEY_CLASSES_ROOT, dialog_clsid + u"\\InprocServer32", DELETE);
    EXPECT_EQ(server().unregister_server(), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, shell_clsid));
    EXPECT_TRUE(key_exists(HKEY_CLASSES_ROOT, dialog_clsid + u"\\InprocServer32"));
}

struct RegisterFault {
    platform_test::RegOperation operation;
    const char16_t* key;
};

class RegistrationFault : public ServerFixture,
                          public ::testing::WithParamInterface<RegisterFault> {};

TEST_P(RegistrationFault, RegistryErrorIsReturnedUnchanged)
{
    platform_test::fail_registry_operation(GetParam().operation, HKEY_CLASSES_ROOT, GetParam().key,
                                           std::nullopt, ERROR_CANTWRITE);
    EXPECT_EQ(server().register_server(), HRESULT_FROM_WIN32(ERROR_CANTWRITE));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RegistrationFault,
    ::testing::Values(RegisterFault{platform_test::RegOperation::create,
                                    u"CLSID\\{25FA8FBF-CB67-49da-9EF7-32F68DDC4A42}"},
                      RegisterFault{
                          platform_test::RegOperation::set,
                          u"CLSID\\{58CE8329-06EA-407b-BBEB-6526017BABE8}\\InprocServer32"},
                      RegisterFault{platform_test::RegOperation::create,
                                    u"TypeLib\\{FBCA57D4-1C22-40F9-863A-6D263655DE41}\\1.0"}));

}  // namespace

// The server's units linked into the test, under a module record whose path holds the registry
// script's own syntax.
extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
extern "C" HRESULT DllRegisterServer();
extern "C" HRESULT DllUnregisterServer();
extern "C" const ResourceDirectory* ModuleResourceDirectory();

namespace {

class PathWithScriptSyntax : public PlatformFixture,
                             public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(PathWithScriptSyntax, IsRegisteredAsItsOwnText)
{
    const std::u16string path = GetParam();
    HINSTANCE instance = platform_test::attach_module(path, ModuleResourceDirectory());
    DllMain(instance, DLL_PROCESS_ATTACH, nullptr);
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, shell_clsid + u"\\InprocServer32", u""), path);
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, dialog_clsid + u"\\InprocServer32", u"ThreadingModel"),
              u"Apartment");
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, type_library + u"\\409\\win64", u""), path);
    EXPECT_EQ(platform_test::subkey_names(HKEY_CLASSES_ROOT, u"CLSID").size(), 3u);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, shell_clsid));
    DllMain(instance, DLL_PROCESS_DETACH, nullptr);
    platform_test::detach_module(instance);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathWithScriptSyntax,
                         ::testing::Values(u"/opt/it's here/libbrenvik.so",
                                           u"/opt/x' } NoRemove Evil { = s 'y/libbrenvik.so",
                                           u"/opt/100%MODULE%/libbrenvik.so"));

}  // namespace
