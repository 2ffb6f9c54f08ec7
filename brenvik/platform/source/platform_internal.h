// Shared inside the platform library only: resets of each part's state and text helpers.
#pragma once

#include "wintypes.h"

#include <string>
#include <string_view>

namespace platform_internal {

void reset_registry();
void reset_com();
void reset_debug_output();
void reset_modules();
// Windows, property-sheet pages, message boxes, services, heap counters, clock and code page.
void reset_windows_and_services();

// UTF-16 to UTF-8 (unpaired surrogates become U+FFFD) and 8-bit ASCII/Latin-1 to UTF-16.
std::string to_utf8(std::u16string_view text);
std::u16string widen(std::string_view text);
// UTF-8 to UTF-16 (malformed bytes become U+FFFD).
std::u16string widen_utf8(std::string_view text);

// ASCII case folding, as the registry and the registrar compare names.
char16_t fold(char16_t c);
std::u16string folded(std::u16string_view text);
bool equal_ignoring_case(std::u16string_view a, std::u16string_view b);

}  // namespace platform_internal
