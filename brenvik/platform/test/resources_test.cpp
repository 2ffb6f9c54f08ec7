/*
 * Runs the resource, string, module, registrar and type library calls against one fake module
 * whose resources are short texts built into this program. The fixture attaches that module under
 * a path before each test and detaches it afterwards. Lookups go either through the module handle
 * or, for type libraries, through the path, so both must refer to the attached module. The
 * registering tests then read the resulting keys back from the registry double.
 */
#include "module.h"
#include "platform_fixture.h"
#include "registrar.h"
#include "registry.h"
#include "typelib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

// Only reinterprets the view's storage without copying, so the text must outlive the entry that
// points to it. The views used here refer to string literals, which last for the whole run.
const BYTE* bytes(std::string_view text)
{
    return reinterpret_cast<const BYTE*>(text.data());
}

constexpr std::string_view script = "HKCR { NoRemove CLSID { ForceRemove {A} = s '%MODULE%' } }";
constexpr std::string_view library =
    "# test library\n"
    "library TestLib\n"
    "uuid {FBCA57D4-1C22-40F9-863A-6D263655DE41}\n"
    "version 1.0\n"
    "lcid 0x409\n"
    "importlib stdole2.tlb\n"
    "coclass One {73D60A51-381A-463C-B9A4-030D328F53C9} \"First\"\n"
    "coclass Two {9A29CFFB-C668-4570-A8BD-134BDA676F01} \"Second\"\n";
constexpr std::string_view english = "3000 Preference\n5000 Connection\n5001 two\\nlines \\\\\n";
constexpr std::string_view neutral = "3000 Neutral\n4000 Only neutral\n";
// Lines end in CR LF here, and the loaded strings must not keep the CR.
constexpr std::string_view german = "3000 Einstellungen\r\n5000 Verbindung\r\n";

// Sizes come from the views, so no entry counts a terminator. The three string tables share id 1
// and differ only in language.
const ResourceEntry entries[] = {
    {0, u"REGISTRY", 2001, nullptr, LANG_ENGLISH_US, bytes(script),
     static_cast<DWORD>(script.size())},
    {0, u"TYPELIB", 1, nullptr, LANG_ENGLISH_US, bytes(library),
     static_cast<DWORD>(library.size())},
    {RT_STRING_ID, nullptr, 1, nullptr, LANG_ENGLISH_US, bytes(english),
     static_cast<DWORD>(english.size())},
    {RT_STRING_ID, nullptr, 1, nullptr, LANG_NEUTRAL_ID, bytes(neutral),
     static_cast<DWORD>(neutral.size())},
    {RT_STRING_ID, nullptr, 1, nullptr, 1031, bytes(german), static_cast<DWORD>(german.size())},
};
const ResourceDirectory directory{entries, std::size(entries)};

class Resources : public PlatformFixture {
protected:
    void SetUp() override
    {
        PlatformFixture::SetUp();
        module_ = platform_test::attach_module(u"/opt/test/module.so", &directory);
    }
    void TearDown() override
    {
        platform_test::detach_module(module_);
        PlatformFixture::TearDown();
    }
    // Loads a string through a 64-character buffer, so chars must not exceed 64. It also checks
    // that the returned count equals the length up to the terminator.
    std::u16string text(UINT id, int chars = 64)
    {
        WCHAR buffer[64];
        int n = LoadStringW(module_, id, buffer, chars);
        EXPECT_EQ(static_cast<std::size_t>(n), std::u16string(buffer).size());
        return buffer;
    }
    HMODULE module_ = nullptr;
};

TEST_F(Resources, FindsByTypeNameAndLanguage)
{
    // The type is stored as REGISTRY, so this also shows that type names ignore case.
    HRSRC r = FindResourceW(module_, MAKEINTRESOURCEW(2001), u"registry");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(module_, r), script.size());
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(module_, r)), script.data(), script.size()), 0);
    EXPECT_EQ(FindResourceW(module_, MAKEINTRESOURCEW(2002), u"REGISTRY"), nullptr);
    EXPECT_EQ(FindResourceW(module_, MAKEINTRESOURCEW(2001), RT_DIALOG), nullptr);
    EXPECT_NE(FindResourceExW(module_, RT_STRING, MAKEINTRESOURCEW(1), 1031), nullptr);
    // A language without a table falls back to the neutral one.
    EXPECT_EQ(FindResourceExW(module_, RT_STRING, MAKEINTRESOURCEW(1), 1041),
              FindResourceExW(module_, RT_STRING, MAKEINTRESOURCEW(1), LANG_NEUTRAL_ID));
}

TEST_F(Resources, StringsComeFromTheUsersLanguage)
{
    EXPECT_EQ(text(3000), u"Preference");
    EXPECT_EQ(text(5001), u"two\nlines \\");
    // The fallback to neutral works by table, not by string: English has a table, so the neutral
    // 4000 is not used. Language 1041 has no table and does get it.
    EXPECT_EQ(text(4000), u"") << "the English table has no 4000";
    platform_test::set_user_language(1031);
    EXPECT_EQ(text(3000), u"Einstellungen");
    EXPECT_EQ(text(5000), u"Verbindung");
    platform_test::set_user_language(1041);
    EXPECT_EQ(text(3000), u"Neutral");
    EXPECT_EQ(text(4000), u"Only neutral");
}

TEST_F(Resources, StringsAreCutToTheBuffer)
{
    // The 5 includes the terminator, which leaves room for 4 characters.
    EXPECT_EQ(text(3000, 5), u"Pref");
    const char16_t* direct = nullptr;
    // With a buffer length of 0 the call stores a pointer to the string itself and returns its
    // length. The text is therefore read by that count of 10, not up to a terminator.
    EXPECT_EQ(LoadStringW(module_, 5000, reinterpret_cast<LPWSTR>(&direct), 0), 10);
    EXPECT_EQ(std::u16string(direct, 10), u"Connection");
}

TEST_F(Resources, ModuleFileNameIsCutAndTerminated)
{
    WCHAR buffer[64];
    EXPECT_EQ(GetModuleFileNameW(module_, buffer, 64), 19u);
    EXPECT_EQ(std::u16string(buffer), u"/opt/test/module.so");
    // When the path is cut, the result is the buffer size 5, although only 4 characters and the
    // terminator were stored.
    EXPECT_EQ(GetModuleFileNameW(module_, buffer, 5), 5u);
    EXPECT_EQ(std::u16string(buffer), u"/opt");
    EXPECT_EQ(GetModuleHandleW(u"/OPT/test/module.so"), module_);
    EXPECT_TRUE(platform_test::thread_notifications_enabled(module_));
    EXPECT_TRUE(DisableThreadLibraryCalls(module_));
    EXPECT_FALSE(platform_test::thread_notifications_enabled(module_));
}

TEST_F(Resources, RegistryScriptResourceRunsWithItsReplacements)
{
    const RegistrarReplacement map[] = {{u"MODULE", u"/opt/test/module.so"}};
    // The script's %MODULE% is replaced from the one-entry map, so the default value of CLSID\{A}
    // becomes the path.
    ASSERT_EQ(RegistrarRunResource(module_, 2001, TRUE, map, 1), S_OK);
    EXPECT_EQ(platform_test::get_string(HKEY_CLASSES_ROOT, u"CLSID\\{A}", u""),
              u"/opt/test/module.so");
    EXPECT_EQ(RegistrarRunResource(module_, 2002, TRUE, map, 1),
              HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(Resources, TypeLibraryLoadsAndRegisters)
{
    ITypeLib* lib = nullptr;
    // The library is found by the path given to attach_module, whose TYPELIB entry supplies the
    // text.
    ASSERT_EQ(LoadTypeLib(u"/opt/test/module.so", &lib), S_OK);
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->guid, guid_of("{FBCA57D4-1C22-40F9-863A-6D263655DE41}"));
    EXPECT_EQ(attributes->lcid, 0x409u);
    EXPECT_EQ(attributes->wMajorVerNum, 1);
    EXPECT_EQ(attributes->wMinorVerNum, 0);
    lib->ReleaseTLibAttr(attributes);
    ASSERT_EQ(lib->GetTypeInfoCount(), 2u);
    GUID second{};
    EXPECT_EQ(lib->GetTypeInfoGuid(1, &second), S_OK);
    EXPECT_EQ(second, guid_of("{9A29CFFB-C668-4570-A8BD-134BDA676F01}"));
    BSTR name = nullptr, doc = nullptr;
    ASSERT_EQ(lib->GetDocumentation(0, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(name), u"One");
    EXPECT_EQ(std::u16string(doc), u"First");
    SysFreeString(name);
    SysFreeString(doc);
    // Valid indexes are 0 and 1 for the two coclasses, so 2 is the first one out of range.
    EXPECT_EQ(lib->GetDocumentation(2, &name, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);

    ASSERT_EQ(RegisterTypeLib(lib, u"/opt/test/module.so", nullptr), S_OK);
    const std::u16string key = u"TypeLib\\{FBCA57D4-1C22-40F9-863A-6D263655DE41}\\1.0";
    EXPECT_EQ(platform_test::get_string(HKEY_CLASSES_ROOT, key, u""), u"TestLib");
    EXPECT_EQ(platform_test::get_string(HKEY_CLASSES_ROOT, key + u"\\FLAGS", u""), u"0");
    EXPECT_EQ(platform_test::get_string(HKEY_CLASSES_ROOT, key + u"\\HELPDIR", u""), u"/opt/test/");
    // The language key is the lcid in hexadecimal without a prefix: 0x409 becomes 409.
    EXPECT_EQ(platform_test::get_string(HKEY_CLASSES_ROOT, key + u"\\409\\win64", u""),
              u"/opt/test/module.so");
    // Registering again hits the fault at HELPDIR, and the registry error must come back wrapped
    // as an HRESULT.
    platform_test::fail_registry_operation(platform_test::RegOperation::create, HKEY_CLASSES_ROOT,
                                           key + u"\\HELPDIR", std::nullopt, ERROR_CANTWRITE);
    EXPECT_EQ(RegisterTypeLib(lib, u"/opt/test/module.so", nullptr),
              HRESULT_FROM_WIN32(ERROR_CANTWRITE));
    // Zero means this was the last reference, so neither registration kept one.
    EXPECT_EQ(lib->Release(), 0u);
    EXPECT_EQ(platform_test::live_bstrs(), 0);
    EXPECT_EQ(platform_test::open_key_handles(), 0);
}

TEST_F(Resources, TypeLibraryOfAnUnloadedPathIsRefused)
{
    // Starts non-null to prove that the failed load clears the output.
    ITypeLib* lib = reinterpret_cast<ITypeLib*>(1);
    EXPECT_EQ(LoadTypeLib(u"/opt/other.so", &lib), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(lib, nullptr);
}

}  // namespace
