// Test support for packed 1-bit images: pixel lines packed into a raw 1-bit test image (first
// pixel in the most significant bit, the bits after the width 0) and packed bytes read back.
//
//   zelk_test::Pixels lines = zelk_test::bit_picture({"..#", "##."});   // '#' set
//   zelk_test::TestImage image = zelk_test::bit_image(lines);
//   zelk_test::Pixels back = zelk_test::unpack_bits(result.bytes, width, height);
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "zelk_testimage.h"
#include "zelk_vyrletestimage.h"

namespace zelk_test {

inline Pixels bit_picture(std::initializer_list<const char*> lines)
{
    Pixels out;
    for (const char* line : lines) {
        std::vector<bool> row;
        for (const char* p = line; *p != '\0'; ++p)
            row.push_back(*p == '#');
        out.push_back(row);
    }
    return out;
}

inline TestImage bit_image(const Pixels& lines)
{
    const auto width = static_cast<std::uint32_t>(lines.empty() ? 0 : lines[0].size());
    const std::size_t line_bytes = (std::size_t{width} + 7) / 8;
    TestImage image{width, static_cast<std::uint32_t>(lines.size()), 1, 1,
                    std::vector<unsigned char>(line_bytes * lines.size(), 0)};
    for (std::size_t y = 0; y < lines.size(); ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            if (lines[y][x])
                image.bytes[y * line_bytes + x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
        }
    }
    return image;
}

inline Pixels unpack_bits(const std::vector<unsigned char>& bytes, std::uint32_t width,
                          std::uint32_t height)
{
    const std::size_t line_bytes = (std::size_t{width} + 7) / 8;
    Pixels out(height, std::vector<bool>(width, false));
    for (std::size_t y = 0; y < height && (y + 1) * line_bytes <= bytes.size(); ++y) {
        for (std::size_t x = 0; x < width; ++x)
            out[y][x] = (bytes[y * line_bytes + x / 8] & (0x80u >> (x % 8))) != 0;
    }
    return out;
}

// The first pixel where two pictures differ, as "(x, y)", or "".
inline std::string first_bit_difference(const Pixels& got, const Pixels& want)
{
    if (got.size() != want.size())
        return "got " + std::to_string(got.size()) + " lines, want " + std::to_string(want.size());
    for (std::size_t y = 0; y < got.size(); ++y) {
        for (std::size_t x = 0; x < got[y].size() && x < want[y].size(); ++x) {
            if (got[y][x] != want[y][x])
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + (got[y][x] ? "set" : "clear") + " instead of " +
                       (want[y][x] ? "set" : "clear");
        }
    }
    return "";
}

}  // namespace zelk_test
