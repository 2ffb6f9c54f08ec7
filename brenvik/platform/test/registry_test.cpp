/*
 * Exercises a registry double through the Win32 calls (create, open, set, query, enumerate,
 * delete) and checks the results a second way through the platform_test helpers, which seed keys,
 * read them back and inject failures without a handle. Each test starts from the fixture and must
 * close every key it opens, because the teardown counts the open handles. Faults and denied rights
 * are set on a key path and stay in force until clear_registry_faults lifts them. The
 * parameterized suite at the end runs one body over a table of operations and fault scopes.
 */
#include "platform_fixture.h"
#include "registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform_test::RegOperation;

// Adds key handling to the platform fixture: a shortcut for creating keys and a check for leaked
// handles after each test.
class Registry : public PlatformFixture {
protected:
    // Returns an open key that the caller has to close. The check inside is an EXPECT, so a failed
    // create reports the error and still returns, with key null unless the call wrote to it.
    HKEY create(HKEY root, const char16_t* path, REGSAM rights = KEY_ALL_ACCESS)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, rights, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    void TearDown() override
    {
        // The count is read before the base teardown runs, so it shows what the test body itself
        // left open.
        EXPECT_EQ(platform_test::open_key_handles(), 0) << "a test left a key open";
        PlatformFixture::TearDown();
    }
};

TEST_F(Registry, NamesIgnoreCaseAndKeepTheirSpelling)
{
    HKEY key = create(HKEY_LOCAL_MACHINE, u"Software\\Acme\\Device");
    DWORD disposition = 0;
    HKEY again = nullptr;
    // The second create differs from the first only in case, so it must open the same key.
    // KEY_READ is enough here because this handle is only used for the query below.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\acme\\DEVICE", 0, nullptr, 0,
                              KEY_READ, nullptr, &again, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    const DWORD one = 1;
    ASSERT_EQ(
        RegSetValueExW(key, u"Edge Erase", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
        ERROR_SUCCESS);
    DWORD read = 0, size = 4, type = 0;
    // The value is written through one handle and read through the other with different casing,
    // which proves that both handles reach one key and that value names fold case too.
    EXPECT_EQ(RegQueryValueExW(again, u"EDGE erase", nullptr, &type, reinterpret_cast<BYTE*>(&read),
                               &size),
              ERROR_SUCCESS);
    EXPECT_EQ(read, 1u);
    EXPECT_EQ(type, REG_DWORD);
    // The listed name is Device, the spelling of the first create. Reopening the key as DEVICE
    // must not rename it.
    EXPECT_EQ(platform_test::subkey_names(HKEY_LOCAL_MACHINE, u"software\\ACME"),
              std::vector<std::u16string>{u"Device"});
    // Each root is a tree of its own, so a path made under HKEY_LOCAL_MACHINE must not appear
    // under HKEY_CLASSES_ROOT.
    EXPECT_FALSE(platform_test::key_exists(HKEY_CLASSES_ROOT, u"Software\\Acme"));
    RegCloseKey(key);
    RegCloseKey(again);
}

// Case folds only the letters: A/a and Z/z name one key, while @/` and [/{ (the characters just
// outside A-Z and a-z, 32 apart) name different ones.
TEST_F(Registry, CaseFoldingStopsAtTheEndsOfTheAlphabet)
{
    // One probe: the key to create, the name to look it up by, and whether the two must meet.
    struct Pair {
        const char16_t* created;
        const char16_t* looked_up;
        bool same;
    };
    // The pairs run in both directions, so folding only the stored name or only the requested name
    // would be caught.
    const Pair pairs[] = {
        {u"A", u"a", true},  {u"Z", u"z", true},  {u"a", u"A", true},
        {u"@", u"`", false}, {u"[", u"{", false}, {u"`", u"@", false},
    };
    for (const Pair& p : pairs) {
        HKEY key = create(HKEY_CURRENT_USER, p.created);
        RegCloseKey(key);
        HKEY found = nullptr;
        const LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, p.looked_up, 0, KEY_READ, &found);
        // Both sides are reduced to bool, so for a pair that must differ any failing code counts
        // as not found. The character codes are streamed because the loop shares one assertion
        // among all pairs.
        EXPECT_EQ(opened == ERROR_SUCCESS, p.same)
            << "created " << static_cast<int>(p.created[0]) << ", opened "
            << static_cast<int>(p.looked_up[0]);
        if (opened == ERROR_SUCCESS)
            RegCloseKey(found);
        // Each pair needs an empty root. Without this delete the "@" key of the fourth pair would
        // still exist when the sixth creates "`" and looks up "@", and that lookup would wrongly
        // succeed.
        RegDeleteKeyW(HKEY_CURRENT_USER, p.created);
    }
}

TEST_F(Registry, ValuesAreRawBytes)
{
    HKEY key = create(HKEY_LOCAL_MACHINE, u"K");
    // Text stored without its terminator comes back exactly so.
    const char16_t text[] = {u'a', u'b'};
    // The length is in bytes: two 16-bit characters make 4, with no terminator counted.
    ASSERT_EQ(RegSetValueExW(key, u"DeviceID", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), 4),
              ERROR_SUCCESS);
    BYTE buffer[8];
    // The fill pattern marks untouched bytes, so the check of buffer[4] can tell a 4-byte write
    // from one that also appends a terminator.
    std::memset(buffer, 0xCC, sizeof buffer);
    DWORD size = sizeof buffer, type = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"deviceid", nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(buffer, text, 4), 0);
    EXPECT_EQ(buffer[4], 0xCC) << "nothing written past the value";
    // Binary of length 0 and the size-only query.
    ASSERT_EQ(RegSetValueExW(key, u"Password", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    // Starts from a value that cannot be the answer, so the 0 read afterwards must have been
    // written by the call.
    size = 99;
    EXPECT_EQ(RegQueryValueExW(key, u"Password", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(type, REG_BINARY);
    RegCloseKey(key);
    // Reads the store without a handle, after the key is closed, and with the case of path and
    // name changed again.
    auto stored = platform_test::get_value(HKEY_LOCAL_MACHINE, u"k", u"DEVICEID");
    ASSERT_TRUE(stored);
    // The buffer still holds the DeviceID bytes from the first query, because the size-only query
    // was given no buffer to write to.
    EXPECT_EQ(stored->bytes, std::vector<BYTE>(buffer, buffer + 4));
}

TEST_F(Registry, ShortBufferGivesMoreDataAndTheSize)
{
    // The empty value name stands for the key's default value, which the query below reads by
    // passing a null name.
    platform_test::set_value(HKEY_LOCAL_MACHINE, u"K", u"", REG_SZ,
                             platform_test::sz_bytes(u"default text"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"K", 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    BYTE buffer[6] = {};
    DWORD size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, buffer, &size), ERROR_MORE_DATA);
    // On a short buffer the size becomes the number of bytes needed: 12 characters plus the
    // terminator are 13 units, or 26 bytes.
    EXPECT_EQ(size, 26u);
    // The failed call replaced the size with 26, so it must be set back to the real 6 before the
    // buffer is offered again.
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExW(key, u"missing", nullptr, nullptr, buffer, &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(Registry, HandlesCarryTheirRights)
{
    // Sub gives K something to enumerate, so the refusal below comes from the missing right and
    // not from an empty key.
    platform_test::create_key(HKEY_LOCAL_MACHINE, u"K\\Sub");
    HKEY read_only = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"K", 0, KEY_QUERY_VALUE, &read_only),
              ERROR_SUCCESS);
    const DWORD v = 7;
    EXPECT_EQ(RegSetValueExW(read_only, u"x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4),
              ERROR_ACCESS_DENIED);
    // No value x was ever stored, since the set above was refused. Getting ERROR_ACCESS_DENIED and
    // not ERROR_FILE_NOT_FOUND shows that the rights are checked before the lookup.
    EXPECT_EQ(RegDeleteValueW(read_only, u"x"), ERROR_ACCESS_DENIED);
    WCHAR name[8];
    DWORD chars = 8;
    EXPECT_EQ(RegEnumKeyExW(read_only, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_ACCESS_DENIED);
    HKEY created = nullptr;
    // The right to create a subkey is checked on the parent handle; asking for KEY_ALL_ACCESS on
    // the new key does not help.
    EXPECT_EQ(RegCreateKeyExW(read_only, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created,
                              nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(created, nullptr);
    HKEY writer = nullptr;
    // The reverse case: a handle that may write values may not read them, so neither right implies
    // the other.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"K", 0, KEY_SET_VALUE, &writer), ERROR_SUCCESS);
    DWORD size = 4;
    DWORD out = 0;
    EXPECT_EQ(
        RegQueryValueExW(writer, u"x", nullptr, nullptr, reinterpret_cast<BYTE*>(&out), &size),
        ERROR_ACCESS_DENIED);
    RegCloseKey(read_only);
    RegCloseKey(writer);
}

TEST_F(Registry, OpenErrors)
{
    // Starts non-null so that the null check after the failed open proves the call cleared the
    // output.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Missing", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // An empty path would name the root key itself, so the only thing wrong with this call is the
    // handle.
    EXPECT_EQ(RegOpenKeyExW(reinterpret_cast<HKEY>(0x1234), u"", 0, KEY_READ, &key),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234)), ERROR_INVALID_HANDLE);
    // One character above the longest accepted name. The pair of 256 refused and 255 accepted pins
    // the limit from both sides.
    std::u16string too_long(256, u'n');
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, too_long.c_str(), 0, nullptr, 0, KEY_READ,
                              nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    std::u16string longest(255, u'n');
    // The assertion is inside create, which expects ERROR_SUCCESS for the 255-character name.
    key = create(HKEY_LOCAL_MACHINE, longest.c_str());
    RegCloseKey(key);
}

TEST_F(Registry, EnumeratesInFoldedNameOrder)
{
    // Created out of order on purpose, so a store that lists keys by creation would fail the
    // comparison below.
    for (const char16_t* name : {u"0002", u"beta", u"Alpha", u"0001"})
        platform_test::create_key(HKEY_LOCAL_MACHINE, std::u16string(u"C\\") + name);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"C", 0, KEY_ENUMERATE_SUB_KEYS, &key),
              ERROR_SUCCESS);
    std::vector<std::u16string> names;
    WCHAR name[261];
    for (DWORD i = 0;; ++i) {
        // On input this is the buffer size in characters, on output the length of the name. It has
        // to be set again on each pass, or a short name such as 0001 would leave only 4 for the
        // next one.
        DWORD chars = 261;
        LONG rc = RegEnumKeyExW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(rc, ERROR_SUCCESS);
        // The returned length leaves out the terminator, although the buffer size passed in must
        // include it.
        EXPECT_EQ(chars, std::u16string(name).size());
        names.emplace_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"0001", u"0002", u"Alpha", u"beta"}));
    DWORD chars = 5;  // "Alpha" needs 6 with its terminator
    // Index 2 is Alpha in the order just checked.
    EXPECT_EQ(RegEnumKeyExW(key, 2, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    RegCloseKey(key);
}

TEST_F(Registry, DeletesOnlyKeysWithoutSubkeys)
{
    platform_test::create_key(HKEY_CLASSES_ROOT, u"CLSID\\{X}\\InprocServer32");
    HKEY inner = nullptr;
    // Held open across the deletion below to see what a handle to a deleted key reports.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID\\{X}\\InprocServer32", 0, KEY_READ, &inner),
              ERROR_SUCCESS);
    // The key still has InprocServer32 below it. The refusal comes back as an access error
    // although no right was denied.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"CLSID\\{X}"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"clsid\\{x}\\inprocserver32"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"CLSID\\{X}\\InprocServer32"),
              ERROR_FILE_NOT_FOUND);
    DWORD size = 0;
    // The handle itself is still valid, so the answer is ERROR_KEY_DELETED and not
    // ERROR_INVALID_HANDLE, and the handle must still be closed at the end.
    EXPECT_EQ(RegQueryValueExW(inner, nullptr, nullptr, nullptr, nullptr, &size),
              ERROR_KEY_DELETED);
    // The same call that was refused above succeeds once the subkey is gone. It removes only {X},
    // so the parent CLSID stays.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"CLSID\\{X}"), ERROR_SUCCESS);
    EXPECT_TRUE(platform_test::key_exists(HKEY_CLASSES_ROOT, u"CLSID"));
    EXPECT_FALSE(platform_test::key_exists(HKEY_CLASSES_ROOT, u"CLSID\\{X}"));
    RegCloseKey(inner);
}

TEST_F(Registry, DeniedRightsRefuseTheOpen)
{
    platform_test::create_key(HKEY_LOCAL_MACHINE, u"Class\\0001");
    platform_test::deny_key_rights(HKEY_LOCAL_MACHINE, u"CLASS\\0001", KEY_SET_VALUE);
    HKEY key = nullptr;
    // KEY_ALL_ACCESS contains the denied KEY_SET_VALUE bit, so the whole open fails; rights are
    // not silently reduced. KEY_READ lacks that bit and passes below.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Class\\0001", 0, KEY_ALL_ACCESS, &key),
              ERROR_ACCESS_DENIED);
    // Creating a key that already exists has to obey the same denial as opening it.
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Class\\0001", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Class\\0001", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // Denied on the parent this time: making Class\0002 fails even though only KEY_READ is asked
    // for on the new key.
    platform_test::deny_key_rights(HKEY_LOCAL_MACHINE, u"Class", KEY_CREATE_SUB_KEY);
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Class\\0002", 0, nullptr, 0, KEY_READ, nullptr,
                              &key, nullptr),
              ERROR_ACCESS_DENIED);
    // The delete is called on the root handle with a path, so the denial has to be found on the
    // target key and not on the handle passed in.
    platform_test::deny_key_rights(HKEY_LOCAL_MACHINE, u"Class\\0001", DELETE);
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Class\\0001"), ERROR_ACCESS_DENIED);
    // Lifts denied rights as well as injected failures, which the successful delete that follows
    // confirms.
    platform_test::clear_registry_faults();
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Class\\0001"), ERROR_SUCCESS);
}

// One row of the fault table: which operation fails, and for which value.
struct FaultCase {
    RegOperation operation;
    const char16_t* value;  // value name the fault names, or null for any
};

// Builds the test name from the operation and the fault's scope, for example query_named_value for
// {query, u"v"}. The suffix is needed because query and set appear twice and googletest requires
// unique names.
std::string fault_case_name(const ::testing::TestParamInfo<FaultCase>& info)
{
    // Indexed by the numeric value of RegOperation, so the strings must stay in the order of its
    // enumerators, and a new operation needs an entry here.
    static const char* const names[] = {"open", "create",     "enumerate",   "query",
                                        "set",  "delete_key", "delete_value"};
    return std::string(names[static_cast<int>(info.param.operation)]) +
           (info.param.value ? "_named_value" : "_any_value");
}

// Joins the registry fixture, with its handle check, to the table rows supplied as parameters.
class RegistryFault : public Registry, public ::testing::WithParamInterface<FaultCase> {};

// Each operation fails with the injected code on the named key (and value), and only there.
TEST_P(RegistryFault, FailsTheNamedOperationOnly)
{
    const FaultCase c = GetParam();
    // Two values, so that a fault naming v can be told apart from one that hits every value.
    platform_test::set_value(HKEY_LOCAL_MACHINE, u"K\\Sub", u"v", REG_SZ,
                             platform_test::sz_bytes(u"x"));
    platform_test::set_value(HKEY_LOCAL_MACHINE, u"K\\Sub", u"w", REG_SZ,
                             platform_test::sz_bytes(u"x"));
    // For most operations the fault starts on the parent K to show that it does not reach down to
    // Sub. A delete fault goes straight onto K\Sub, the key that will be deleted.
    const std::u16string path = c.operation == RegOperation::delete_key ? u"K\\Sub" : u"K";
    platform_test::fail_registry_operation(
        c.operation, HKEY_LOCAL_MACHINE, path,
        c.value ? std::optional<std::u16string>(c.value) : std::nullopt, ERROR_CANTWRITE);
    HKEY key = nullptr;
    // Must succeed in every case: the fault is either on the parent or on an operation other than
    // open.
    LONG open = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"K\\Sub", 0, KEY_ALL_ACCESS, &key);
    ASSERT_EQ(open, ERROR_SUCCESS);
    RegCloseKey(key);
    if (c.operation != RegOperation::delete_key) {
        // Faults on K\Sub's parent do not touch K\Sub.
        platform_test::clear_registry_faults();
        platform_test::fail_registry_operation(
            c.operation, HKEY_LOCAL_MACHINE, u"K\\Sub",
            c.value ? std::optional<std::u16string>(c.value) : std::nullopt, ERROR_CANTWRITE);
    }
    HKEY parent = nullptr;
    // Opened only after the fault has moved to K\Sub. In the open case a fault still on K would
    // make this call fail.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"K", 0, KEY_ALL_ACCESS, &parent), ERROR_SUCCESS);
    WCHAR name[8];
    DWORD chars = 8, size = 8;
    BYTE data[8];
    const BYTE byte = 0;
    switch (c.operation) {
    case RegOperation::open:
        // The path is relative to the parent handle and spelled in another case, yet it must match
        // the fault set on K\Sub from the root.
        EXPECT_EQ(RegOpenKeyExW(parent, u"sub", 0, KEY_READ, &key), ERROR_CANTWRITE);
        break;
    case RegOperation::create:
        EXPECT_EQ(RegCreateKeyExW(parent, u"SUB", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
                  ERROR_CANTWRITE);
        break;
    case RegOperation::delete_key:
        EXPECT_EQ(RegDeleteKeyW(parent, u"Sub"), ERROR_CANTWRITE);
        break;
    default: {
        // Opening is not the failing operation in the remaining cases, so Sub must open with full
        // rights despite its fault.
        ASSERT_EQ(RegOpenKeyExW(parent, u"Sub", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        LONG on_v = 0, on_w = 0;
        if (c.operation == RegOperation::enumerate) {
            on_v = RegEnumKeyExW(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr);
            // Enumeration has no value name, so there is no second call to make. The constant
            // satisfies the shared check below, which expects this code because the enumerate row
            // has a null value.
            on_w = ERROR_CANTWRITE;
        } else if (c.operation == RegOperation::query) {
            on_v = RegQueryValueExW(key, u"V", nullptr, nullptr, data, &size);
            // The first query may have changed the size, so it is restored before the second.
            size = 8;
            on_w = RegQueryValueExW(key, u"w", nullptr, nullptr, data, &size);
        } else if (c.operation == RegOperation::set) {
            on_v = RegSetValueExW(key, u"v", 0, REG_BINARY, &byte, 1);
            on_w = RegSetValueExW(key, u"w", 0, REG_BINARY, &byte, 1);
        } else {
            on_v = RegDeleteValueW(key, u"v");
            on_w = RegDeleteValueW(key, u"w");
        }
        EXPECT_EQ(on_v, ERROR_CANTWRITE);
        // With a fault naming v, the same operation on w must work; with a null name both must
        // fail.
        EXPECT_EQ(on_w, c.value ? ERROR_SUCCESS : ERROR_CANTWRITE);
        RegCloseKey(key);
    }
    }
    RegCloseKey(parent);
    // Holds after every case, including the failed delete: an injected error must leave the key in
    // place.
    EXPECT_TRUE(platform_test::key_exists(HKEY_LOCAL_MACHINE, u"K\\Sub"));
}

// Query and set are run both for one value and for any value. Open, create, delete_key and
// enumerate do not take a value name, so their rows leave it null.
INSTANTIATE_TEST_SUITE_P(Operations, RegistryFault,
                         ::testing::Values(FaultCase{RegOperation::open, nullptr},
                                           FaultCase{RegOperation::create, nullptr},
                                           FaultCase{RegOperation::delete_key, nullptr},
                                           FaultCase{RegOperation::enumerate, nullptr},
                                           FaultCase{RegOperation::query, u"v"},
                                           FaultCase{RegOperation::query, nullptr},
                                           FaultCase{RegOperation::set, u"v"},
                                           FaultCase{RegOperation::set, nullptr},
                                           FaultCase{RegOperation::delete_value, u"v"}),
                         fault_case_name);

// Reset empties the store and drops the open handles. The key is deliberately not closed here: the
// count is already 0, which also satisfies the teardown check.
TEST_F(Registry, ResetInvalidatesOpenHandles)
{
    HKEY key = create(HKEY_LOCAL_MACHINE, u"K");
    platform_test::reset();
    EXPECT_EQ(platform_test::open_key_handles(), 0);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(platform_test::key_exists(HKEY_LOCAL_MACHINE, u"K"));
}

}  // namespace
