// GUIDs: the 16-byte class and interface identifiers, their text form and comparison.
//
// The text form is the registry's: 8-4-4-4-12 hexadecimal digits in braces, either case on input,
// upper case on output. `guid_of` parses a constant at compile time, so identifiers are written
// in the code as the text that documents them.
#pragma once

#include "wintypes.h"

#include <stdexcept>
#include <string_view>

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPCLSID = CLSID*;

constexpr bool operator==(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}

inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    return a == b;
}
inline bool IsEqualIID(REFIID a, REFIID b)
{
    return a == b;
}
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b)
{
    return a == b;
}

namespace guid_text {

// Value of one hexadecimal digit, or -1.
template <typename Char> constexpr int hex_digit(Char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Parses "{8-4-4-4-12}" (exactly 38 characters); false for anything else.
template <typename Char> constexpr bool parse(std::basic_string_view<Char> text, GUID& out)
{
    if (text.size() != 38 || text[0] != '{' || text[37] != '}')
        return false;
    constexpr int dashes[] = {9, 14, 19, 24};
    for (int d : dashes)
        if (text[static_cast<std::size_t>(d)] != '-')
            return false;
    // Byte positions of the 16 bytes in the text, in the order Data1..Data4.
    constexpr int starts[16] = {1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};
    BYTE bytes[16] = {};
    for (int i = 0; i < 16; ++i) {
        int hi = hex_digit(text[static_cast<std::size_t>(starts[i])]);
        int lo = hex_digit(text[static_cast<std::size_t>(starts[i] + 1)]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[i] = static_cast<BYTE>(hi * 16 + lo);
    }
    out.Data1 = (DWORD{bytes[0]} << 24) | (DWORD{bytes[1]} << 16) | (DWORD{bytes[2]} << 8) |
                DWORD{bytes[3]};
    out.Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    out.Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        out.Data4[i] = bytes[8 + i];
    return true;
}

}  // namespace guid_text

// A GUID constant from its text; malformed text does not compile when used in a constant.
constexpr GUID guid_of(std::string_view text)
{
    GUID g{};
    if (!guid_text::parse(text, g))
        throw std::invalid_argument("malformed GUID text");
    return g;
}

// Text to GUID: NOERROR, or CO_E_CLASSSTRING for text that is not a braced GUID.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
HRESULT IIDFromString(LPCOLESTR text, IID* iid);
// GUID to braced upper-case text: the characters written with the terminator (39), or 0 when
// the buffer holds fewer than 39 characters.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cch);

inline constexpr IID GUID_NULL = {};
