// The scanner password as the binary value "Password" of the device's settings key.
//
// Stored form, which the scanner's driver reads byte for byte: the password in the system's
// ANSI code page, zero-padded to a multiple of 8 bytes (no terminating zero when the text fills
// them; nothing at all for an empty password), enciphered with Blowfish in ECB mode with
// big-endian halves under the password key (password_key.h). For a single-byte code page the
// length is the number of characters rounded up to 8; a double-byte code page takes the bytes
// the text converts to. The plain text never leaves the buffers of these functions, which are
// wiped before they are freed, and is never traced.
#pragma once

#include "wintypes.h"

#include "registry.h"

namespace brenvik {

inline constexpr DWORD kPasswordTextChars = 260;

// Enciphers and writes `password` as "Password" under `settings`. S_OK; E_FAIL when the key
// setting is not a valid key, the code page cannot represent the text, its stored form would
// be longer than LoadPassword reads back (256 bytes; nothing is written), or the write fails
// (traced); E_OUTOFMEMORY when the buffers cannot be allocated (nothing is written).
HRESULT SavePassword(LPCWSTR password, HKEY settings);
HRESULT SavePassword(LPCWSTR password, HKEY settings, const char* key_text);

// Reads and deciphers "Password" into `password` (kPasswordTextChars characters, zeroed by the
// caller). E_FAIL when the value is missing or longer than 260 bytes (traced) or the key setting
// is not a valid key; a value whose length is 0 or not a multiple of 8 leaves the text empty
// with S_OK.
HRESULT LoadPassword(LPWSTR password, HKEY settings);
HRESULT LoadPassword(LPWSTR password, HKEY settings, const char* key_text);

}  // namespace brenvik
