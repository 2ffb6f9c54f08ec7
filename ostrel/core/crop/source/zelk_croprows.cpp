/*
 * Turns a column range into byte offset, bit shift and end mask once, then copies lines from those
 * values. The row functions check nothing themselves: they need a geometry that
 * crop_width_geometry accepted and buffers of at least in_line_bytes and out_line_bytes.
 */
#include "zelk_croprows.h"

#include <cstring>

#include "zelk_bytecount.h"

namespace zelk {

bool crop_width_geometry(std::uint32_t bits, std::uint32_t channels, std::uint32_t in_width,
                         std::uint32_t left, std::uint32_t width, ZELK_CropWidthGeometry& out)
{
    // Has to precede crop_cut, whose subtraction would wrap for left > in_width. Refusing width 0
    // also keeps out_line_bytes - 1 valid in the 1-bit copies.
    if (left >= in_width || width == 0)
        return false;
    // Filled locally, so out stays unchanged when false is returned.
    ZELK_CropWidthGeometry g{};
    g.out_width = crop_cut(in_width, left, width);
    if (!line_bytes(bits, channels, g.out_width, g.out_line_bytes) ||
        !line_bytes(bits, channels, in_width, g.in_line_bytes))
        return false;
    // For 1 bit, 3 channels and left 5 this is 15 bits: byte offset 1, shift 7.
    const std::uint64_t left_bits = std::uint64_t{bits} * channels * left;
    g.left_byte_offset = static_cast<std::uint32_t>(left_bits / 8);  // below in_line_bytes
    g.shift = static_cast<unsigned>(left_bits % 8);
    const unsigned m = static_cast<unsigned>((std::uint64_t{channels} * g.out_width) % 8);
    g.last_mask = m != 0 ? static_cast<unsigned char>(0xFFu << (8 - m)) : 0xFF;
    out = g;
    return true;
}

void crop_row_bytes(const unsigned char* in, const ZELK_CropWidthGeometry& g, unsigned char* out)
{
    std::memcpy(out, in + g.left_byte_offset, g.out_line_bytes);
}

void crop_row_1bit_aligned(const unsigned char* in, const ZELK_CropWidthGeometry& g,
                           unsigned char* out)
{
    std::memcpy(out, in + g.left_byte_offset, g.out_line_bytes);
    out[g.out_line_bytes - 1] &= g.last_mask;
}

void crop_row_1bit_shifted(const unsigned char* in, const ZELK_CropWidthGeometry& g,
                           unsigned char* out)
{
    const unsigned s = g.shift;
    const unsigned char* p = in + g.left_byte_offset;
    const std::uint32_t last = g.out_line_bytes - 1;
    for (std::uint32_t k = 0; k < last; ++k, ++p)
        out[k] = static_cast<unsigned char>((p[0] << s) | (p[1] >> (8 - s)));
    // After the loop p[1] is byte left_byte_offset + out_line_bytes.
    const bool further = std::uint64_t{g.left_byte_offset} + g.out_line_bytes < g.in_line_bytes;
    const unsigned byte = further ? (p[0] << s) | (p[1] >> (8 - s)) : (p[0] << s);
    out[last] = static_cast<unsigned char>(byte & g.last_mask);
}

}  // namespace zelk
