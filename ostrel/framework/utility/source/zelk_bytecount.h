// Byte counts of image data, computed in 64 bits. Widths, heights, bits and channels come from
// the caller, and their products can pass 32 bits; every engine and buffer sizes its memory
// through these helpers and refuses a count that does not fit, instead of wrapping it into a
// buffer smaller than the data written into it.
#pragma once

#include <cstdint>

namespace zelk {

// (bits x channels x width + 7) / 8: the bytes of one line.
constexpr std::uint64_t line_bytes_64(std::uint32_t bits_per_sample, std::uint32_t channels,
                                      std::uint32_t width)
{
    return (std::uint64_t{bits_per_sample} * channels * width + 7) / 8;
}

constexpr bool fits_32(std::uint64_t value)
{
    return value <= 0xFFFFFFFFu;
}

// The line bytes, false (out untouched) when they leave 32 bits.
constexpr bool line_bytes(std::uint32_t bits_per_sample, std::uint32_t channels,
                          std::uint32_t width, std::uint32_t& out)
{
    const std::uint64_t bytes = line_bytes_64(bits_per_sample, channels, width);
    if (!fits_32(bytes))
        return false;
    out = static_cast<std::uint32_t>(bytes);
    return true;
}

// a x b, false (out untouched) when it leaves 32 bits.
constexpr bool multiply_bytes(std::uint32_t a, std::uint32_t b, std::uint32_t& out)
{
    const std::uint64_t bytes = std::uint64_t{a} * b;
    if (!fits_32(bytes))
        return false;
    out = static_cast<std::uint32_t>(bytes);
    return true;
}

// Line bytes x height, false when either leaves 32 bits.
constexpr bool plane_bytes(std::uint32_t bits_per_sample, std::uint32_t channels,
                           std::uint32_t width, std::uint32_t height, std::uint32_t& out)
{
    std::uint32_t line = 0;
    return line_bytes(bits_per_sample, channels, width, line) && multiply_bytes(line, height, out);
}

}  // namespace zelk
