// Parsing of the password key setting (see password_key.h).
#include "password_key.h"

#ifndef BRENVIK_PASSWORD_KEY
#error "BRENVIK_PASSWORD_KEY must be set by the build"
#endif

namespace brenvik {
namespace {

// Turns the build's key text into the bytes and length of a PasswordKey. ParsePasswordKey wipes
// the output first and reads digit pairs through HexDigit, which gives -1 for a non-digit.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

bool ParsePasswordKey(const char* text, PasswordKey& key)
{
    WipeBytes(&key, sizeof key);
    if (text == nullptr) {
        return false;
    }
    std::size_t length = 0;
    for (const char* c = text; *c != '\0'; c += 2) {
        const int high = HexDigit(c[0]);
        // The second character is read only after a valid first. In "e50" it is the terminator,
        // which is refused before the step of two could pass it.
        const int low = high < 0 ? -1 : HexDigit(c[1]);
        if (low < 0 || length == BlowfishContext::kMaxKeyBytes) {
            WipeBytes(&key, sizeof key);
            return false;
        }
        key.bytes[length++] = static_cast<std::uint8_t>(high * 16 + low);
    }
    if (length < BlowfishContext::kMinKeyBytes) {
        return false;
    }
    key.length = length;
    return true;
}

const char* ConfiguredPasswordKeyText()
{
    return BRENVIK_PASSWORD_KEY;
}

}  // namespace brenvik
