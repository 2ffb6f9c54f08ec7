// The key that enciphers the stored scanner password. It is a build setting of Brenvik
// (BRENVIK_PASSWORD_KEY, hexadecimal text) and must equal the key with which the scanner's driver
// deciphers the value, so it ships with the driver: it keeps the password only from casual
// reading. The key is never traced.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blowfish.h"

namespace brenvik {

struct PasswordKey {
    std::uint8_t bytes[BlowfishContext::kMaxKeyBytes];
    std::size_t length;
};

// Parses hexadecimal text (two digits a byte, either case) into `key`. Refuses (false, `key`
// zeroed) anything but 1 to 56 whole bytes of digits.
bool ParsePasswordKey(const char* text, PasswordKey& key);

// The build's key setting as text.
const char* ConfiguredPasswordKeyText();

}  // namespace brenvik
