// The stored "Password" value: its exact bytes under the default key (computed with a separate
// implementation of the published cipher), its length rules under single- and double-byte code
// pages, the refusals and their traces, and the wiping of the plain-text buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage.h"
#include "heapapi.h"
#include "password.h"
#include "password_key.h"
#include "platform_test.h"

namespace {

using brenvik::LoadPassword;
using brenvik::SavePassword;

// Saves and loads passwords against a registry double and compares the raw stored bytes, the
// returned codes, the text read back and the debug trace. The fixture opens a fresh settings key
// for a test, and its helpers stored and store reach the value past the code under test, so a save
// and a load can be checked apart. TearDown then checks that the heap blocks were wiped and freed,
// which covers the failing paths too.
constexpr char kDefaultKey[] = "e50a72c419f63b";
const std::u16string kSettings =
    u"SYSTEM\\CurrentControlSet\\Control\\Class\\{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\0001"
    u"\\DeviceData";

std::vector<BYTE> FromHex(const std::string& text)
{
    std::vector<BYTE> bytes;
    // Takes two digits a step, "702C" giving 0x70 and 0x2C; an odd last digit would be dropped.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<BYTE>(std::stoul(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

class Password : public testing::Test {
protected:
    void SetUp() override
    {
        platform_test::reset();
        platform_test::clear_heap_counters();
        platform_test::create_key(HKEY_LOCAL_MACHINE, kSettings);
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettings.c_str(), 0, KEY_ALL_ACCESS, &key_),
                  ERROR_SUCCESS);
    }
    void TearDown() override
    {
        RegCloseKey(key_);
        // Tests that switch to code page 932 leave it set, so the single-byte page is put back
        // here for the next test.
        platform_test::set_ansi_code_page(1252);
        EXPECT_EQ(platform_test::live_heap_blocks(), 0);
        EXPECT_EQ(platform_test::heap_blocks_freed_unwiped(), 0)
            << "plain-text buffers must be wiped before they are freed";
        platform_test::reset();
    }
    std::optional<platform_test::RegistryValue> stored() const
    {
        return platform_test::get_value(HKEY_LOCAL_MACHINE, kSettings, u"Password");
    }
    void store(const std::vector<BYTE>& bytes)
    {
        platform_test::set_value(HKEY_LOCAL_MACHINE, kSettings, u"Password", REG_BINARY, bytes);
    }
    // Returns the buffer even when the load is expected to fail, so a test can check that a
    // failure leaves no text behind.
    std::u16string load(HRESULT expected = S_OK)
    {
        char16_t text[brenvik::kPasswordTextChars] = {};
        EXPECT_EQ(LoadPassword(text, key_, kDefaultKey), expected);
        return text;
    }
    HKEY key_ = nullptr;
};

struct StoredCase {
    const char16_t* password;
    const char* hex;
};

// Expected bytes from a separate implementation of the published cipher under the key
// e50a72c419f63b: the text, zero-padded to whole blocks, enciphered block by block.
const StoredCase kStoredCases[] = {
    {u"", ""},
    {u"abcdefgh", "702CE38DF9AF2C8F"},
    {u"abcdefghi", "702CE38DF9AF2C8FCFB0152608143AC7"},
    {u"Scan2024", "1133BB5D7D03C2DB"},
};

TEST_F(Password, IsStoredInTheDriversFormat)
{
    for (const StoredCase& c : kStoredCases) {
        // Each save replaces the value of the case before. Eight characters give one block with no
        // terminating zero stored, and the ninth opens a second block while the first keeps its
        // bytes.
        ASSERT_EQ(SavePassword(c.password, key_, kDefaultKey), S_OK);
        auto value = stored();
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->type, REG_BINARY);
        EXPECT_EQ(value->bytes, FromHex(c.hex))
            << "password of " << std::u16string(c.password).size() << " characters";
        EXPECT_EQ(load(), c.password);
    }
    EXPECT_EQ(platform_test::debug_text(), "");
}

// Without a key argument the build's key setting is used; its default is the driver's key.
TEST_F(Password, TheBuildKeySettingIsUsedByDefault)
{
    ASSERT_EQ(SavePassword(u"abcdefgh", key_), S_OK);
    // A build with another key must store other bytes, so the comparison is expected to equal this
    // flag, true or false; the round trip below holds for either key.
    const bool default_key = std::string(brenvik::ConfiguredPasswordKeyText()) == kDefaultKey;
    EXPECT_EQ(stored()->bytes == FromHex("702CE38DF9AF2C8F"), default_key);
    char16_t text[brenvik::kPasswordTextChars] = {};
    EXPECT_EQ(LoadPassword(text, key_), S_OK);
    EXPECT_EQ(std::u16string(text), u"abcdefgh");
}

// Single-byte texts of every length up to the page's limit come back; the stored length is the
// characters rounded up to 8.
TEST_F(Password, RoundTripsOnASingleByteCodePage)
{
    // Lengths 0 to 20 are tried one by one, then in steps of nine: 29, 38 and on to 119.
    for (std::size_t length = 0; length <= 127; length += length < 20 ? 1 : 9) {
        std::u16string password;
        for (std::size_t i = 0; i < length; ++i) {
            password += static_cast<char16_t>(i % 3 == 0 ? u'\u00E9' : u'A' + i % 26);
        }
        ASSERT_EQ(SavePassword(password.c_str(), key_, kDefaultKey), S_OK);
        // Whole-number rounding: 9 gives 16 / 8 * 8 = 16, 8 gives 15 / 8 * 8 = 8, and 0 stays 0.
        EXPECT_EQ(stored()->bytes.size(), (length + 7) / 8 * 8) << "length " << length;
        EXPECT_EQ(load(), password) << "length " << length;
    }
}

// Five kana take ten bytes in code page 932: the stored value holds all of them in 16 bytes.
TEST_F(Password, DoubleByteTextsAreSizedByTheirBytes)
{
    platform_test::set_ansi_code_page(932);
    const std::u16string kana = u"\u3042\u3044\u3046\u3048\u304A";
    ASSERT_EQ(SavePassword(kana.c_str(), key_, kDefaultKey), S_OK);
    EXPECT_EQ(stored()->bytes, FromHex("9F2E38AE97C338DCC35281A1D1B091D5"));
    EXPECT_EQ(load(), kana);
    const std::u16string mixed = u"ab\u30A2\u30A4";
    ASSERT_EQ(SavePassword(mixed.c_str(), key_, kDefaultKey), S_OK);
    EXPECT_EQ(stored()->bytes.size(), 8u);
    EXPECT_EQ(load(), mixed);
}

TEST_F(Password, AnUnrepresentableTextIsRefusedAndNothingIsWritten)
{
    // A known value is stored first, so that a refused save can be seen to have left it alone.
    store(FromHex("702CE38DF9AF2C8F"));
    EXPECT_EQ(SavePassword(u"pass\u3042", key_, kDefaultKey), E_FAIL);
    platform_test::set_ansi_code_page(932);
    // The accented letter exists in code page 1252 but not in 932, the reverse of the kana above.
    EXPECT_EQ(SavePassword(u"caf\u00E9", key_, kDefaultKey), E_FAIL);
    EXPECT_EQ(stored()->bytes, FromHex("702CE38DF9AF2C8F"));
}

TEST_F(Password, AFailedWriteIsTraced)
{
    platform_test::fail_registry_operation(platform_test::RegOperation::set, HKEY_LOCAL_MACHINE,
                                           kSettings, u"Password", ERROR_ACCESS_DENIED);
    EXPECT_EQ(SavePassword(u"abcdefgh", key_, kDefaultKey), E_FAIL);
    EXPECT_EQ(platform_test::debug_text(), "[UI] ERROR: RegQueryValueEx/RegSetValueEx #2\n");
    EXPECT_FALSE(stored().has_value());
}

TEST_F(Password, BuffersThatCannotBeAllocatedFailTheSave)
{
    for (int failing = 1; failing <= 2; ++failing) {
        platform_test::fail_next_heap_allocations(failing);
        EXPECT_EQ(SavePassword(u"abcdefgh", key_, kDefaultKey), E_OUTOFMEMORY);
        // Back to 0 so that the injected failure does not reach into later allocations.
        platform_test::fail_next_heap_allocations(0);
        EXPECT_FALSE(stored().has_value());
    }
}

TEST_F(Password, AKeySettingOutsideOneToFiftySixBytesFailsBoth)
{
    store(FromHex("702CE38DF9AF2C8F"));
    // Two digits make a byte: 114 digits are 57 bytes, one over the limit, and the 112 further
    // down are exactly 56.
    const std::string too_long(114, '1');
    // No bytes at all, an odd number of digits, a character that is not a hex digit, and too many
    // bytes.
    for (const char* key_text : {"", "e50a72c419f63", "e50a72c419f63x", too_long.c_str()}) {
        EXPECT_EQ(SavePassword(u"abcdefgh", key_, key_text), E_FAIL) << key_text;
        char16_t text[brenvik::kPasswordTextChars] = {};
        EXPECT_EQ(LoadPassword(text, key_, key_text), E_FAIL) << key_text;
        EXPECT_EQ(text[0], u'\0');
    }
    EXPECT_EQ(stored()->bytes, FromHex("702CE38DF9AF2C8F"));
    const std::string longest(112, '1');
    EXPECT_EQ(SavePassword(u"abcdefgh", key_, longest.c_str()), S_OK);
    EXPECT_EQ(SavePassword(u"abcdefgh", key_, "e5"), S_OK);
}

TEST_F(Password, UnreadableValuesLoadAsEmpty)
{
    EXPECT_EQ(load(E_FAIL), u"");
    EXPECT_EQ(platform_test::debug_text(), "[UI] ERROR: RegQueryValueEx/RegSetValueEx #2\n");
    platform_test::clear_debug_output();

    // Twelve bytes are not whole blocks of eight: the load succeeds with an empty text and traces
    // nothing, as it does for a value of no bytes.
    store(std::vector<BYTE>(12, 0x41));
    EXPECT_EQ(load(), u"");
    store(std::vector<BYTE>{});
    EXPECT_EQ(load(), u"");
    EXPECT_EQ(platform_test::debug_text(), "");

    // Whole blocks again, 33 of them, but 264 bytes exceed the 256 that can be read, so this one
    // fails with a trace.
    store(std::vector<BYTE>(264, 0x41));
    EXPECT_EQ(load(E_FAIL), u"");
    EXPECT_EQ(platform_test::debug_text(), "[UI] ERROR: RegQueryValueEx/RegSetValueEx #2\n");
}

// The longest value that loads: 256 bytes, all text and no terminating zero.
TEST_F(Password, AFullValueLoadsAllItsCharacters)
{
    const std::u16string password(256, u'x');
    ASSERT_EQ(SavePassword(password.c_str(), key_, kDefaultKey), S_OK);
    EXPECT_EQ(stored()->bytes.size(), 256u);
    EXPECT_EQ(load(), password);
}

// A password whose stored form would pass 256 bytes could not be read back: refused, nothing
// written, nothing traced (257 characters, 300, and 129 kana of two bytes each).
TEST_F(Password, APasswordTooLongToLoadBackIsRefusedAndNothingIsWritten)
{
    store(FromHex("702CE38DF9AF2C8F"));
    // 257 is the first refused length, since it rounds up to 264 bytes.
    for (std::size_t length : {257u, 263u, 264u, 300u}) {
        const std::u16string password(length, u'x');
        EXPECT_EQ(SavePassword(password.c_str(), key_, kDefaultKey), E_FAIL) << length;
    }
    platform_test::set_ansi_code_page(932);
    EXPECT_EQ(SavePassword(std::u16string(128, u'\u3042').c_str(), key_, kDefaultKey), S_OK);
    EXPECT_EQ(load(), std::u16string(128, u'\u3042'));
    // The accepted save replaced the marker value, so it is stored anew before the refusal of 129
    // kana, 258 bytes rounded up to 264.
    store(FromHex("702CE38DF9AF2C8F"));
    EXPECT_EQ(SavePassword(std::u16string(129, u'\u3042').c_str(), key_, kDefaultKey), E_FAIL);
    EXPECT_EQ(stored()->bytes, FromHex("702CE38DF9AF2C8F"));
    EXPECT_EQ(platform_test::debug_text(), "");
}

TEST_F(Password, NothingTracedHoldsThePasswordOrTheKey)
{
    platform_test::fail_registry_operation(platform_test::RegOperation::set, HKEY_LOCAL_MACHINE,
                                           kSettings, u"Password", ERROR_ACCESS_DENIED);
    // The save is made to fail so that there is an error trace to search; its result is checked
    // elsewhere.
    SavePassword(u"Secret99", key_, kDefaultKey);
    const std::string traced = platform_test::debug_text();
    EXPECT_EQ(traced.find("Secret99"), std::string::npos);
    EXPECT_EQ(traced.find(kDefaultKey), std::string::npos);
}

}  // namespace
