// ANSI code pages 1252 and 932 (see codepage.h).
#include "codepage.h"

#include "last_error.h"

#include <cstring>
#include <string>

namespace {

// Converts text between UTF-16 and code pages 1252 and 932 with small built-in mappings. Both
// conversion functions resolve CP_ACP through this variable, check their arguments, and build the
// whole result in memory one character at a time with encode or decode. They record where each
// character ends and leave the size query, the copy and the cut at a character boundary to
// deliver. The outcome is reported through SetLastError as well as the return value. The variable
// is read and written without a lock.
UINT g_ansi_code_page = 1252;

// Code page 1252 bytes 80-9F (the others are the Latin-1 code points). The five bytes the code
// page leaves undefined map to the C1 control of the same value.
const char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes of one character in the code page; an empty string when it has none.
std::string encode(UINT code_page, char32_t c)
{
    if (c < 0x80) {
        return std::string(1, static_cast<char>(c));
    }
    if (code_page == 1252) {
        if (c >= 0xA0 && c <= 0xFF) {
            return std::string(1, static_cast<char>(c));
        }
        // The position in the table is the byte's offset from 0x80: U+20AC at index 0 becomes 80,
        // and U+0178 at index 31 becomes 9F.
        for (int i = 0; i < 32; ++i) {
            if (k1252High[i] == c) {
                return std::string(1, static_cast<char>(0x80 + i));
            }
        }
        return {};
    }
    auto pair = [](unsigned lead, unsigned trail) {
        return std::string{static_cast<char>(lead), static_cast<char>(trail)};
    };
    // Half-width katakana take a single byte, U+FF61 becoming A1 and U+FF9F becoming DF, so not
    // every Japanese character doubles the length.
    if (c >= 0xFF61 && c <= 0xFF9F) {
        return std::string(1, static_cast<char>(0xA1 + (c - 0xFF61)));
    }
    if (c == 0x3000) {
        return pair(0x81, 0x40);
    }
    if (c >= 0x3041 && c <= 0x3093) {
        return pair(0x82, 0x9F + (c - 0x3041));
    }
    if (c >= 0x30A1 && c <= 0x30F6) {
        const unsigned offset = c - 0x30A1;  // trail bytes 40-7E, then 80-96
        // Trail byte 7F is not used, so offsets from 0x3F on move up by one. U+30DF has offset
        // 0x3E and gives 7E; U+30E0 has 0x3F and gives 80.
        return pair(0x83, offset < 0x3F ? 0x40 + offset : 0x41 + offset);
    }
    return {};
}

// Covers more lead bytes than decode can map. A pair with one of the others is still consumed as a
// unit and yields one undecodable character, not two.
bool is_lead_byte(UINT code_page, unsigned char b)
{
    return code_page == 932 && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC));
}

// The character of one or two bytes; 0xFFFF when the bytes map to none.
char32_t decode(UINT code_page, unsigned char lead, unsigned char trail)
{
    if (!is_lead_byte(code_page, lead)) {
        if (lead < 0x80) {
            return lead;
        }
        if (code_page == 1252) {
            return lead >= 0xA0 ? lead : k1252High[lead - 0x80];
        }
        // Under 932 the bytes 80, A0 and FD to FF are neither lead bytes nor katakana and map to
        // nothing. Under 1252 every byte has a character, so 0xFFFF comes only from 932.
        return lead >= 0xA1 && lead <= 0xDF ? 0xFF61 + (lead - 0xA1) : 0xFFFF;
    }
    if (lead == 0x81 && trail == 0x40) {
        return 0x3000;
    }
    if (lead == 0x82 && trail >= 0x9F && trail <= 0xF1) {
        return 0x3041 + (trail - 0x9F);
    }
    if (lead == 0x83 && trail >= 0x40 && trail <= 0x96 && trail != 0x7F) {
        // Reverses the gap at 7F: trail 7E gives U+30DF and trail 80 gives U+30E0.
        return 0x30A1 + (trail < 0x7F ? trail - 0x40 : trail - 0x41);
    }
    return 0xFFFF;
}

UINT resolve(UINT code_page)
{
    return code_page == CP_ACP ? g_ansi_code_page : code_page;
}

// Copies `out` into the caller's buffer by the conventions of codepage.h; `pieces` holds the
// end offset of each whole character.
template <typename Char>
int deliver(const std::basic_string<Char>& out, const std::basic_string<std::size_t>& pieces,
            Char* buffer, int size)
{
    // A size query returns before the buffer is touched, which is why callers may pass a null
    // buffer with size 0.
    if (size == 0) {
        SetLastError(0);
        return static_cast<int>(out.size());
    }
    if (out.size() <= static_cast<std::size_t>(size)) {
        std::memcpy(buffer, out.data(), out.size() * sizeof(Char));
        SetLastError(0);
        return static_cast<int>(out.size());
    }
    // The end offsets ascend, so the last one within the size marks the longest run of whole
    // characters. Two hiragana end at 2 and 4; a buffer of 3 bytes receives the first two, and the
    // result is still 0.
    std::size_t fits = 0;
    for (std::size_t end : pieces) {
        if (end > static_cast<std::size_t>(size)) {
            break;
        }
        fits = end;
    }
    std::memcpy(buffer, out.data(), fits * sizeof(Char));
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
}

}  // namespace

UINT GetACP()
{
    return g_ansi_code_page;
}

int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_chars, LPSTR bytes,
                        int byte_count, LPCSTR default_char, BOOL* used_default_char)
{
    code_page = resolve(code_page);
    if ((code_page != 1252 && code_page != 932) || wide == nullptr || wide_chars < -1 ||
        wide_chars == 0 || byte_count < 0 || (byte_count > 0 && bytes == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if ((flags & ~WC_NO_BEST_FIT_CHARS) != 0) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    // With -1 the terminator is counted and converted like any other character. With an explicit
    // length no terminator is added, so the output ends with one only if the input did.
    const std::size_t count = wide_chars == -1 ? std::char_traits<char16_t>::length(wide) + 1
                                               : static_cast<std::size_t>(wide_chars);
    const std::string fallback = default_char != nullptr ? std::string(default_char) : "?";
    std::string out;
    std::basic_string<std::size_t> pieces;
    bool used_default = false;
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = wide[i];
        // A surrogate pair is consumed as one character and so yields one default character, not
        // two. A surrogate without its partner is replaced as well.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            ++i;
            c = 0x10000;  // no supported code page has characters beyond the BMP
        }
        std::string piece = c >= 0xD800 && c <= 0xDFFF ? std::string() : encode(code_page, c);
        // An empty piece means that the code page lacks the character. A NUL is not mistaken for
        // this, because it encodes to a string of length one.
        if (piece.empty()) {
            piece = fallback;
            used_default = true;
        }
        out += piece;
        pieces.push_back(out.size());
    }
    // Set before delivery, so the caller learns of replacements from a size query or a buffer that
    // is too small as well.
    if (used_default_char != nullptr) {
        *used_default_char = used_default ? TRUE : FALSE;
    }
    return deliver(out, pieces, bytes, byte_count);
}

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR bytes, int byte_count, LPWSTR wide,
                        int wide_chars)
{
    code_page = resolve(code_page);
    if ((code_page != 1252 && code_page != 932) || bytes == nullptr || byte_count < -1 ||
        byte_count == 0 || wide_chars < 0 || (wide_chars > 0 && wide == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if ((flags & ~MB_ERR_INVALID_CHARS) != 0) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    const std::size_t count =
        byte_count == -1 ? std::strlen(bytes) + 1 : static_cast<std::size_t>(byte_count);
    std::u16string out;
    std::basic_string<std::size_t> pieces;
    for (std::size_t i = 0; i < count; ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        unsigned char trail = 0;
        if (is_lead_byte(code_page, lead)) {
            // A lead byte at the very end of the input gets 0 as its trail, which maps to no
            // character, and the index does not move past the end.
            trail = i + 1 < count ? static_cast<unsigned char>(bytes[i + 1]) : 0;
            i += i + 1 < count ? 1 : 0;
        }
        char32_t c = decode(code_page, lead, trail);
        if (c == 0xFFFF) {
            // Fails before anything is delivered, so the caller's buffer is left unwritten.
            if ((flags & MB_ERR_INVALID_CHARS) != 0) {
                SetLastError(ERROR_NO_UNICODE_TRANSLATION);
                return 0;
            }
            c = 0x30FB;
        }
        out += static_cast<char16_t>(c);
        pieces.push_back(out.size());
    }
    return deliver(out, pieces, wide, wide_chars);
}

namespace platform_test {

void set_ansi_code_page(UINT code_page)
{
    // Restricts the setting to the two pages that the conversions accept, so CP_ACP cannot resolve
    // to one they would refuse.
    if (code_page == 1252 || code_page == 932) {
        g_ansi_code_page = code_page;
    }
}

}  // namespace platform_test
