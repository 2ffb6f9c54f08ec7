// Blowfish against the published test vectors (ECB with fixed 8-byte keys, and the key-schedule
// vectors whose keys are the first 1 to 24 bytes of one key string), ECB round trips, the buffer
// bounds of the partial last block, and the key length checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "blowfish.h"
#include "password_key.h"

namespace {

using brenvik::BlowfishContext;
using Bytes = std::vector<std::uint8_t>;

// Checks the cipher through BlowfishContext and the key setting through ParsePasswordKey. Most
// cipher tests set a key, encipher into a vector of chosen size and compare the result as
// upper-case hexadecimal text, with FromHex and ToHex converting at the edges. CheckVector carries
// both sets of published vectors; the later tests cover block order, padding, refused arguments
// and key handling. Buffers are often filled with 0xEE beforehand, so that a byte the cipher
// should leave alone can be told from one it wrote. FromHex takes two digits at a time and drops
// an odd last digit.
Bytes FromHex(const std::string& text)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string ToHex(const Bytes& bytes)
{
    std::ostringstream out;
    for (std::uint8_t b : bytes) {
        // The width applies to one output only and is set again for each byte. The conversion to
        // int makes the stream print a number instead of a character. Upper case matters because
        // the expected texts are compared as strings.
        out << std::uppercase << std::hex << std::setw(2) << std::setfill('0') << int{b};
    }
    return out.str();
}

// One known answer, with all three values as hexadecimal text. The cipher text must be in upper
// case, since it is compared with the output of ToHex.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// The published ECB vectors with 8-byte keys.
const Vector kFixedKeyVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

// The published key-schedule vectors: plain text FEDCBA9876543210 under the first n bytes of
// F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677, n = 1 to 24.
const char kVariableKey[] = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
const char kVariableKeyPlain[] = "FEDCBA9876543210";
const char* const kVariableKeyCiphers[] = {
    "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
    "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
    "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
    "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
    "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
    "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
};

// Enciphers one block under a fresh context and deciphers the result with the same context, so a
// vector checks both directions. The assertions on the returned lengths stop the function before a
// failed call's buffer is compared.
void CheckVector(const Bytes& key, const std::string& plainHex, const std::string& cipherHex)
{
    BlowfishContext context;
    ASSERT_TRUE(context.SetKey(key.data(), key.size()));
    const Bytes plain = FromHex(plainHex);
    Bytes enciphered(8, 0);
    ASSERT_EQ(context.Encipher(plain.data(), plain.size(), enciphered.data(), enciphered.size()),
              8u);
    EXPECT_EQ(ToHex(enciphered), cipherHex) << "key " << ToHex(key) << " plain " << plainHex;
    Bytes deciphered(8, 0);
    ASSERT_EQ(context.Decipher(enciphered.data(), enciphered.size(), deciphered.data()), 8u);
    EXPECT_EQ(ToHex(deciphered), plainHex) << "key " << ToHex(key);
}

// GoogleTest finds this overload by the argument's type and uses it to show the parameter of a
// failing test as text instead of raw pointer bytes.
void PrintTo(const Vector& v, std::ostream* out)
{
    *out << "key " << v.key << " plain " << v.plain;
}

class BlowfishFixedKey : public testing::TestWithParam<Vector> {};

TEST_P(BlowfishFixedKey, MatchesThePublishedVector)
{
    const Vector& v = GetParam();
    CheckVector(FromHex(v.key), v.plain, v.cipher);
}

INSTANTIATE_TEST_SUITE_P(Published, BlowfishFixedKey, testing::ValuesIn(kFixedKeyVectors));

class BlowfishVariableKey : public testing::TestWithParam<std::size_t> {};

TEST_P(BlowfishVariableKey, MatchesThePublishedVector)
{
    // Runs from 1 to 24, as the end of the range, 25, is excluded. The full 24-byte key is cut to
    // its first bytes, and the cipher texts count from 0, so length 7 uses entry 6,
    // "8BB77032F960629D".
    const std::size_t length = GetParam();
    Bytes key = FromHex(kVariableKey);
    key.resize(length);
    CheckVector(key, kVariableKeyPlain, kVariableKeyCiphers[length - 1]);
}

// Seven bytes is the length of the password key.
INSTANTIATE_TEST_SUITE_P(Published, BlowfishVariableKey, testing::Range<std::size_t>(1, 25));

// Uses the fixed-key vector whose cipher text is 61F9C3802281B096. The first four bytes must
// appear in the left half with 61 as its most significant byte, the last four in the right half.
// This ties the word interface to the byte interface on any host byte order.
TEST(Blowfish, HalvesAreBigEndian)
{
    BlowfishContext context;
    const Bytes key = FromHex("0123456789ABCDEF");
    ASSERT_TRUE(context.SetKey(key.data(), key.size()));
    std::uint32_t left = 0x11111111;
    std::uint32_t right = 0x11111111;
    context.EncipherBlock(left, right);
    EXPECT_EQ(left, 0x61F9C380u);
    EXPECT_EQ(right, 0x2281B096u);
    context.DecipherBlock(left, right);
    EXPECT_EQ(left, 0x11111111u);
    EXPECT_EQ(right, 0x11111111u);
}

// Any multiple of 8 bytes enciphers block by block (ECB) and deciphers to the input, also in
// place.
class BlowfishRoundTrip : public testing::TestWithParam<std::size_t> {};

TEST_P(BlowfishRoundTrip, GivesTheInputBack)
{
    const std::size_t length = GetParam();
    Bytes plain(length);
    for (std::size_t i = 0; i < length; ++i) {
        // 37 is odd, so the pattern runs through all 256 byte values before it repeats: 11, 48, 85
        // and so on. Blocks within the first 256 bytes therefore differ, and a swapped or skipped
        // block would show. At length 264 the last block repeats the first.
        plain[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    const Bytes key = FromHex("E50A72C419F63B");
    BlowfishContext context;
    ASSERT_TRUE(context.SetKey(key.data(), key.size()));

    Bytes enciphered(length);
    // For length 0 the expected return value is also 0, which elsewhere marks a refusal; here it
    // simply equals the length.
    ASSERT_EQ(context.Encipher(plain.data(), length, enciphered.data(), length), length);
    for (std::size_t block = 0; block < length / 8; ++block) {
        // Rebuilds each block's halves by hand, most significant byte first, and enciphers them
        // singly. Agreement with the buffer call shows that no block depends on its neighbours.
        // Each byte is widened before the shift, because a shift by 24 in a signed int could
        // overflow.
        std::uint32_t left = (std::uint32_t{plain[block * 8]} << 24) |
                             (std::uint32_t{plain[block * 8 + 1]} << 16) |
                             (std::uint32_t{plain[block * 8 + 2]} << 8) | plain[block * 8 + 3];
        std::uint32_t right = (std::uint32_t{plain[block * 8 + 4]} << 24) |
                              (std::uint32_t{plain[block * 8 + 5]} << 16) |
                              (std::uint32_t{plain[block * 8 + 6]} << 8) | plain[block * 8 + 7];
        context.EncipherBlock(left, right);
        const Bytes expected = {
            static_cast<std::uint8_t>(left >> 24),  static_cast<std::uint8_t>(left >> 16),
            static_cast<std::uint8_t>(left >> 8),   static_cast<std::uint8_t>(left),
            static_cast<std::uint8_t>(right >> 24), static_cast<std::uint8_t>(right >> 16),
            static_cast<std::uint8_t>(right >> 8),  static_cast<std::uint8_t>(right)};
        ASSERT_EQ(ToHex(Bytes(enciphered.begin() + block * 8, enciphered.begin() + block * 8 + 8)),
                  ToHex(expected))
            << "length " << length << ", block " << block;
    }

    Bytes deciphered(length);
    ASSERT_EQ(context.Decipher(enciphered.data(), length, deciphered.data()), length);
    EXPECT_EQ(deciphered, plain) << "length " << length;

    // Source and destination are the same buffer here, so a block has to be read completely before
    // its result is written. The outcome must equal that of the separate buffers.
    Bytes inPlace = plain;
    ASSERT_EQ(context.Encipher(inPlace.data(), length, inPlace.data(), length), length);
    EXPECT_EQ(inPlace, enciphered) << "length " << length;
    ASSERT_EQ(context.Decipher(inPlace.data(), length, inPlace.data()), length);
    EXPECT_EQ(inPlace, plain) << "length " << length;
}

INSTANTIATE_TEST_SUITE_P(Lengths, BlowfishRoundTrip, testing::Values(0, 8, 16, 24, 64, 256, 264));

// A partial last block is read only as far as the source goes and padded with zeros inside the
// destination; the buffers are allocated to their exact sizes so that the sanitizer sees any
// access beyond them.
TEST(Blowfish, PartialBlockIsPaddedInsideTheDestination)
{
    const Bytes key = FromHex("E50A72C419F63B");
    BlowfishContext context;
    ASSERT_TRUE(context.SetKey(key.data(), key.size()));
    // Lengths 1 to 17 cover every remainder of a block, the exact multiples 8 and 16, and the
    // first byte of a third block.
    for (std::size_t length = 1; length <= 17; ++length) {
        Bytes plain(length, 0x5A);
        // Rounds up to whole blocks: 1 gives 8, 8 stays 8, 9 gives 16 and 17 gives 24.
        const std::size_t rounded = (length + 7) / 8 * 8;
        Bytes enciphered(rounded, 0xEE);
        ASSERT_EQ(context.Encipher(plain.data(), length, enciphered.data(), rounded), rounded)
            << "length " << length;
        // The reference input carries its zero padding explicitly and is a whole number of blocks,
        // so enciphering it involves no partial block. The short input must give the same bytes,
        // which also shows that the 0xEE filling did not leak into the padding.
        Bytes padded(rounded, 0);
        std::fill(padded.begin(), padded.begin() + static_cast<std::ptrdiff_t>(length), 0x5A);
        Bytes expected(rounded);
        ASSERT_EQ(context.Encipher(padded.data(), rounded, expected.data(), rounded), rounded);
        EXPECT_EQ(ToHex(enciphered), ToHex(expected)) << "length " << length;
    }
}

TEST(Blowfish, RefusesADestinationShorterThanTheRoundedLength)
{
    BlowfishContext context;
    // Nine bytes round up to 16, so a destination of 15 is one byte short. The call must return 0
    // and leave the buffer untouched, without writing even the first block, which would have
    // fitted.
    const Bytes plain(9, 1);
    Bytes destination(15, 0xEE);
    EXPECT_EQ(context.Encipher(plain.data(), plain.size(), destination.data(), destination.size()),
              0u);
    EXPECT_EQ(destination, Bytes(15, 0xEE));
}

TEST(Blowfish, DeciphersWholeBlocksOnly)
{
    const Bytes key = FromHex("E50A72C419F63B");
    BlowfishContext context;
    ASSERT_TRUE(context.SetKey(key.data(), key.size()));
    const Bytes plain = FromHex("0123456789ABCDEF");
    // Eight bytes of real cipher text are followed by four stray bytes. Only the whole block is
    // deciphered, so 8 is returned and the last four destination bytes keep their 0xEE.
    Bytes source(12, 0x77);
    ASSERT_EQ(context.Encipher(plain.data(), 8, source.data(), 8), 8u);
    Bytes destination(12, 0xEE);
    EXPECT_EQ(context.Decipher(source.data(), source.size(), destination.data()), 8u);
    EXPECT_EQ(ToHex(destination), "0123456789ABCDEFEEEEEEEE");
    // With less than one block there is nothing to decipher: the result is 0 and the destination
    // stays as it was.
    Bytes shortSource(7, 0x77);
    Bytes untouched(7, 0xEE);
    EXPECT_EQ(context.Decipher(shortSource.data(), shortSource.size(), untouched.data()), 0u);
    EXPECT_EQ(untouched, Bytes(7, 0xEE));
}

TEST(Blowfish, KeyLengthIsOneToFiftySixBytes)
{
    const Bytes key(57, 0x42);
    const Bytes plain = FromHex("0123456789ABCDEF");
    BlowfishContext reference;
    Bytes unkeyed(8);
    // A context without a key still enciphers, from its initial state. This output serves as a
    // fingerprint of that state, to be compared after the refused keys below.
    reference.Encipher(plain.data(), 8, unkeyed.data(), 8);

    BlowfishContext context;
    // The refused cases are no bytes, one byte too many, and a null pointer with an otherwise
    // valid length. They run on one context before any key is accepted, so a change made by any of
    // them would show in the comparison.
    EXPECT_FALSE(context.SetKey(key.data(), 0));
    EXPECT_FALSE(context.SetKey(key.data(), 57));
    EXPECT_FALSE(context.SetKey(nullptr, 7));
    Bytes stillUnkeyed(8);
    context.Encipher(plain.data(), 8, stillUnkeyed.data(), 8);
    EXPECT_EQ(stillUnkeyed, unkeyed) << "a refused key must leave the state alone";

    // Both ends of the permitted range are accepted, and a context that has refused keys or
    // already holds one can be given another.
    EXPECT_TRUE(context.SetKey(key.data(), 56));
    EXPECT_TRUE(context.SetKey(key.data(), 1));
}

// The schedule takes the key bytes cyclically, so a key and the same key written twice give the
// same cipher.
TEST(Blowfish, KeyBytesAreTakenCyclically)
{
    // The schedule mixes the key into 18 words, or 72 bytes. This four-byte key goes round 18
    // times and the doubled one nine times, and both lay down the same byte sequence.
    Bytes key(4);
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    Bytes doubled = key;
    doubled.insert(doubled.end(), key.begin(), key.end());
    BlowfishContext once;
    BlowfishContext twice;
    ASSERT_TRUE(once.SetKey(key.data(), key.size()));
    ASSERT_TRUE(twice.SetKey(doubled.data(), doubled.size()));
    const Bytes plain = FromHex("0011223344556677");
    Bytes a(8);
    Bytes b(8);
    once.Encipher(plain.data(), 8, a.data(), 8);
    twice.Encipher(plain.data(), 8, b.data(), 8);
    EXPECT_EQ(a, b);
}

// One key text with the expected verdict. The length is compared only for accepted texts, as a
// refused one must leave length 0 whatever stands here.
struct KeyText {
    const char* text;
    bool accepted;
    std::size_t length;
};

void PrintTo(const KeyText& k, std::ostream* out)
{
    *out << '"' << k.text << '"';
}

// Runs the parser over both digit cases, both length limits, an empty text, an odd digit count and
// characters that are not digits.
class PasswordKeySetting : public testing::TestWithParam<KeyText> {};

TEST_P(PasswordKeySetting, IsParsedOrRefused)
{
    const KeyText& c = GetParam();
    brenvik::PasswordKey key;
    EXPECT_EQ(brenvik::ParsePasswordKey(c.text, key), c.accepted) << '"' << c.text << '"';
    if (c.accepted) {
        EXPECT_EQ(key.length, c.length);
        // ToHex writes upper case while the input may be lower case, so the text is raised before
        // the comparison. The cast to unsigned char is needed because toupper is undefined for
        // negative values other than EOF.
        EXPECT_EQ(ToHex(Bytes(key.bytes, key.bytes + key.length)), [&] {
            std::string upper = c.text;
            for (char& ch : upper) {
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            }
            return upper;
        }());
    } else {
        EXPECT_EQ(key.length, 0u);
    }
}

// 112 digits make the longest permitted key of 56 bytes, and 114 digits make 57, one too many. The
// parameters store only pointers into these strings, so the strings need static lifetime to be
// there when the tests run.
const std::string k56 = std::string(112, 'a');
const std::string k57 = std::string(114, 'a');

INSTANTIATE_TEST_SUITE_P(Texts, PasswordKeySetting,
                         testing::Values(KeyText{"e50a72c419f63b", true, 7},
                                         KeyText{"E50A72C419F63B", true, 7}, KeyText{"00", true, 1},
                                         KeyText{k56.c_str(), true, 56},
                                         KeyText{k57.c_str(), false, 0}, KeyText{"", false, 0},
                                         KeyText{"e50", false, 0}, KeyText{"e5g0", false, 0},
                                         KeyText{"e5 0", false, 0}));

// The compiler only checks that the setting is defined, not that it is valid hexadecimal text of a
// permitted length. This test makes a build with a malformed setting fail here.
TEST(PasswordKeySetting, BuildSettingIsAValidKey)
{
    brenvik::PasswordKey key;
    EXPECT_TRUE(brenvik::ParsePasswordKey(brenvik::ConfiguredPasswordKeyText(), key));
}

}  // namespace
