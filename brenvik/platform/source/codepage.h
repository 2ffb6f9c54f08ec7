// The system's ANSI code page and conversion of text between it and UTF-16.
//
// Two code pages are known: 1252 (Western European, single-byte; the default ANSI code page) and
// 932 (Japanese, double-byte), of which this layer maps ASCII, the half-width katakana
// (A1-DF), the ideographic space (8140), hiragana (829F-82F1) and full-width katakana
// (8340-8396): enough for tests to see a text take more bytes than UTF-16 units. A character the
// code page cannot represent becomes the default character ("?", or the one given) and sets the
// used-default flag; undecodable bytes become U+30FB under 932 (or fail with
// MB_ERR_INVALID_CHARS). Lengths of -1 mean "up to and including the terminating zero"; an
// output size of 0 asks for the size needed; an output too small gets what fits, in whole
// characters, and 0 with ERROR_INSUFFICIENT_BUFFER.
#pragma once

#include "wintypes.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
inline constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;
inline constexpr LONG ERROR_INVALID_FLAGS = 1004;
inline constexpr LONG ERROR_NO_UNICODE_TRANSLATION = 1113;

UINT GetACP();
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_chars, LPSTR bytes,
                        int byte_count, LPCSTR default_char, BOOL* used_default_char);
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR bytes, int byte_count, LPWSTR wide,
                        int wide_chars);

namespace platform_test {

// Sets the ANSI code page (1252 or 932; anything else is ignored). Default 1252.
void set_ansi_code_page(UINT code_page);

}  // namespace platform_test
