#include "platform_fixture.h"
#include "registrar.h"
#include "registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform_test::get_string;
using platform_test::key_exists;

class Registrar : public PlatformFixture {
protected:
    HRESULT run(const char16_t* script, BOOL do_register, const char16_t* module = u"/m/x.so")
    {
        const RegistrarReplacement map[] = {{u"MODULE", module}};
        HRESULT hr = RegistrarRunScript(script, do_register, map, 1);
        EXPECT_EQ(platform_test::open_key_handles(), 0) << "the registrar left a key open";
        return hr;
    }
};

constexpr const char16_t* server_script = uR"(HKCR
{
    NoRemove CLSID
    {
        ForceRemove {11111111-0000-0000-0000-000000000001} = s 'First Class'
        {
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
        }
        ForceRemove {11111111-0000-0000-0000-000000000001} = s 'Second Class'
        {
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
        }
    }
    NoRemove Owner
    {
        shellex
        {
            Handlers
            {
                {11111111-0000-0000-0000-000000000001} = s 'handler'
            }
        }
    }
})";

TEST_F(Registrar, RegistersKeysAndValuesInScriptOrder)
{
    ASSERT_EQ(run(server_script, TRUE), S_OK);
    const std::u16string clsid = u"CLSID\\{11111111-0000-0000-0000-000000000001}";
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, clsid, u""), u"Second Class");
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, clsid + u"\\InprocServer32", u""), u"/m/x.so");
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, clsid + u"\\InprocServer32", u"ThreadingModel"),
              u"Apartment");
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT,
                         u"Owner\\shellex\\Handlers\\{11111111-0000-0000-0000-000000000001}", u""),
              u"handler");
    auto stored = platform_test::get_value(HKEY_CLASSES_ROOT, clsid, u"");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, REG_SZ);
    EXPECT_EQ(stored->bytes, platform_test::sz_bytes(u"Second Class")) << "text with terminator";
}

TEST_F(Registrar, ForceRemoveReplacesTheWholeKey)
{
    platform_test::create_key(HKEY_CLASSES_ROOT,
                              u"CLSID\\{11111111-0000-0000-0000-000000000001}\\Stale");
    ASSERT_EQ(run(server_script, TRUE), S_OK);
    EXPECT_FALSE(
        key_exists(HKEY_CLASSES_ROOT, u"CLSID\\{11111111-0000-0000-0000-000000000001}\\Stale"));
}

TEST_F(Registrar, UnregisterKeepsNoRemoveKeysAndKeysOthersUse)
{
    platform_test::create_key(HKEY_CLASSES_ROOT, u"CLSID\\{OTHER}");
    platform_test::create_key(HKEY_CLASSES_ROOT, u"Owner\\shellex\\OtherHandlers\\{X}");
    ASSERT_EQ(run(server_script, TRUE), S_OK);
    ASSERT_EQ(run(server_script, FALSE), S_OK);
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, u"CLSID\\{11111111-0000-0000-0000-000000000001}"));
    EXPECT_TRUE(key_exists(HKEY_CLASSES_ROOT, u"CLSID\\{OTHER}"));
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, u"Owner\\shellex\\Handlers"));
    EXPECT_TRUE(key_exists(HKEY_CLASSES_ROOT, u"Owner\\shellex\\OtherHandlers\\{X}"));
    // Nothing else there: the plain key goes once it is empty.
    platform_test::registry_clear();
    ASSERT_EQ(run(server_script, TRUE), S_OK);
    ASSERT_EQ(run(server_script, FALSE), S_OK);
    EXPECT_TRUE(key_exists(HKEY_CLASSES_ROOT, u"CLSID"));
    EXPECT_TRUE(key_exists(HKEY_CLASSES_ROOT, u"Owner"));
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, u"Owner\\shellex"));
}

TEST_F(Registrar, UnregisterOfAbsentKeysSucceeds)
{
    EXPECT_EQ(run(server_script, FALSE), S_OK);
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, u"CLSID"));
}

TEST_F(Registrar, UnregisterReportsTheFirstRealFailureAndGoesOn)
{
    ASSERT_EQ(run(server_script, TRUE), S_OK);
    platform_test::deny_key_rights(HKEY_CLASSES_ROOT,
                                   u"CLSID\\{11111111-0000-0000-0000-000000000001}\\InprocServer32",
                                   DELETE);
    EXPECT_EQ(run(server_script, FALSE), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(key_exists(HKEY_CLASSES_ROOT,
                           u"CLSID\\{11111111-0000-0000-0000-000000000001}\\InprocServer32"));
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, u"Owner\\shellex"))
        << "keys after the failure are still removed";
}

TEST_F(Registrar, RegisterStopsAtTheFirstFailure)
{
    platform_test::fail_registry_operation(platform_test::RegOperation::set, HKEY_CLASSES_ROOT,
                                           u"CLSID\\{11111111-0000-0000-0000-000000000001}",
                                           std::nullopt, ERROR_CANTWRITE);
    EXPECT_EQ(run(server_script, TRUE), HRESULT_FROM_WIN32(ERROR_CANTWRITE));
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, u"Owner"));
}

// Whatever the module path holds, it is value text: the script keeps its structure.
class ModulePath : public Registrar, public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(ModulePath, IsSubstitutedAsLiteralText)
{
    ASSERT_EQ(run(server_script, TRUE, GetParam()), S_OK);
    const std::u16string inproc = u"CLSID\\{11111111-0000-0000-0000-000000000001}\\InprocServer32";
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, inproc, u""), GetParam());
    EXPECT_EQ(get_string(HKEY_CLASSES_ROOT, inproc, u"ThreadingModel"), u"Apartment");
    EXPECT_EQ(platform_test::subkey_names(HKEY_CLASSES_ROOT, u""),
              (std::vector<std::u16string>{u"CLSID", u"Owner"}));
}

INSTANTIATE_TEST_SUITE_P(Paths, ModulePath,
                         ::testing::Values(u"/plain/path.so", u"/it's/a.so", u"/a'' }/b.so",
                                           u"/x' } Evil { = s 'y", u"/100%MODULE%/a.so",
                                           u"/{ } = val/c.so", u""));

TEST_F(Registrar, ValueKindsAndQuoting)
{
    ASSERT_EQ(run(uR"(HKLM { Software { 'My Key' { val Count = d '0x10' val Dec = d '42'
                  val Blob = b '00ff10' val Text = s 'it''s 100%%' } } })",
                  TRUE),
              S_OK);
    auto count = platform_test::get_value(HKEY_LOCAL_MACHINE, u"Software\\My Key", u"count");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->type, REG_DWORD);
    EXPECT_EQ(count->bytes, platform_test::dword_bytes(16));
    EXPECT_EQ(platform_test::get_value(HKEY_LOCAL_MACHINE, u"Software\\My Key", u"Dec")->bytes,
              platform_test::dword_bytes(42));
    auto blob = platform_test::get_value(HKEY_LOCAL_MACHINE, u"Software\\My Key", u"Blob");
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->type, REG_BINARY);
    EXPECT_EQ(blob->bytes, (std::vector<BYTE>{0x00, 0xFF, 0x10}));
    EXPECT_EQ(get_string(HKEY_LOCAL_MACHINE, u"Software\\My Key", u"Text"), u"it's 100%");
}

TEST_F(Registrar, DeleteRemovesOnRegisterOnly)
{
    platform_test::create_key(HKEY_CLASSES_ROOT, u"Old\\Sub");
    ASSERT_EQ(run(u"HKCR { Delete Old }", TRUE), S_OK);
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, u"Old"));
    platform_test::create_key(HKEY_CLASSES_ROOT, u"Old");
    ASSERT_EQ(run(u"HKCR { Delete Old }", FALSE), S_OK);
    EXPECT_TRUE(key_exists(HKEY_CLASSES_ROOT, u"Old"));
}

class BadScript : public Registrar, public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(BadScript, IsRefusedWithoutTouchingTheRegistry)
{
    EXPECT_EQ(run(GetParam(), TRUE), E_INVALIDARG);
    EXPECT_TRUE(platform_test::subkey_names(HKEY_CLASSES_ROOT, u"").empty());
}

INSTANTIATE_TEST_SUITE_P(Scripts, BadScript,
                         ::testing::Values(u"HKXX { A }", u"HKCR { A", u"HKCR { A = s 'x }",
                                           u"HKCR { A = q 'x' }", u"HKCR { A = d '12z' }",
                                           u"HKCR { A = d '4294967296' }", u"HKCR { A = b 'abc' }",
                                           u"HKCR { val A = s 'x' }", u"HKCR { A = s '%UNKNOWN%' }",
                                           u"HKCR { A = s '%MODULE' }", u"HKCR A",
                                           u"HKCR { = s 'x' }"));

}  // namespace
