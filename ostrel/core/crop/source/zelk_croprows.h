// Crop: the rectangle cut at the image edges and the three width copies.
//
// A rectangle (left, top, width, height) is cut to what remains of the image from its origin
// before any end column or end line is formed, so a huge width or height (a negative value read
// as unsigned) can never wrap an end past the image.
//
// Width copies, by the left edge's bit offset b = bits x channels x left:
//   bytes         8-, 16-, 32- and 64-bit samples: out line bytes from byte b / 8 on;
//   1-bit, b % 8 = 0: the same byte copy, the last output byte masked to its used bits;
//   1-bit, b % 8 = s: out[k] = (in[i] << s) | (in[i + 1] >> (8 - s)) with i = b / 8 + k; the last
//                 byte takes in[i + 1] only when that byte lies inside the input line (whose
//                 length comes from the input width), then it is masked.
// The mask keeps the m = (channels x out width) mod 8 leading bits (0xFF when m = 0), so the bits
// after the last output pixel are 0.
#pragma once

#include <cstdint>

namespace zelk {

// What is left of size from start on in an image of in_size (start < in_size).
inline std::uint32_t crop_cut(std::uint32_t in_size, std::uint32_t start, std::uint32_t size)
{
    const std::uint32_t remaining = in_size - start;
    return size < remaining ? size : remaining;
}

struct ZELK_CropWidthGeometry {
    std::uint32_t out_width;
    std::uint32_t out_line_bytes;
    std::uint32_t left_byte_offset;
    std::uint32_t in_line_bytes;
    unsigned shift;  // bit offset of the left edge inside its byte
    unsigned char last_mask;
};

// False when left is not below in_width, width is 0, or a line leaves 32 bits.
bool crop_width_geometry(std::uint32_t bits, std::uint32_t channels, std::uint32_t in_width,
                         std::uint32_t left, std::uint32_t width, ZELK_CropWidthGeometry& out);

void crop_row_bytes(const unsigned char* in, const ZELK_CropWidthGeometry& g, unsigned char* out);
void crop_row_1bit_aligned(const unsigned char* in, const ZELK_CropWidthGeometry& g,
                           unsigned char* out);
void crop_row_1bit_shifted(const unsigned char* in, const ZELK_CropWidthGeometry& g,
                           unsigned char* out);

}  // namespace zelk
