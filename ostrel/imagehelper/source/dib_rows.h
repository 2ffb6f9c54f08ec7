// dib_rows.h - the row geometry of images in the caller's memory (device-independent bitmap
// rows).
//
// An image is a sequence of rows; the row at the given address is the first line and each
// further line starts one stride after the previous one. The bits per pixel decide the sample
// layout and the row sizes:
//
//   bits per pixel  samples       colour  bytes used per row   stride
//    1              1 x 1 bit     gray    (width + 7) / 8      (width + 31) / 8 rounded down to 4
//    8              1 x 8 bits    gray    width                bytes rounded up to a multiple of 4
//   16              1 x 16 bits   gray    2 x width            likewise
//   24              3 x 8 bits    s_rgb   3 x width            likewise
//   48              3 x 16 bits   s_rgb   6 x width            likewise
//
// Any other value has no sample layout, and its bytes per row and stride are the width.
// Samples are unsigned integers, rows raw, 1-bit pixels packed from the most significant bit.
// Sizes are worked out in 64 bits: a row of the table whose bytes or stride, or whose image
// (stride x height), leave 32 bits is refused like a value outside the table, so that no size
// derived from a caller's width can wrap into a row shorter than the data moved into it.
#pragma once

#include <cstdint>

namespace ostrel {

struct DibSampleLayout {
    std::uint16_t bitsPerSample = 0;  // 0: no layout
    std::uint16_t channels = 0;
    bool rgb = false;  // s_rgb, else gray
};

// The layout of a bits-per-pixel value of the table, or no layout.
DibSampleLayout dibSampleLayout(std::uint32_t bitsPerPixel);

// Bytes used per row and stride of the table in 64 bits; outside the table both are the width.
std::uint64_t dibRowBytes64(std::uint32_t bitsPerPixel, std::uint32_t width);
std::uint64_t dibStride64(std::uint32_t bitsPerPixel, std::uint32_t width);

// The rows of one image as the pipeline reads or writes them.
struct DibRows {
    DibSampleLayout layout;
    std::uint32_t rowBytes = 0;
    std::uint32_t stride = 0;
};

// The rows of a source image of bitsPerPixel: the table's layout and sizes when they fit in
// 32 bits, else no layout with bytes and stride the width.
DibRows dibSourceRows(std::uint32_t bitsPerPixel, std::uint32_t width, std::uint32_t height);

// The stride of destination rows for an image of channels x bits per sample = channelBits;
// false when the stride or stride x height leave 32 bits.
bool dibDestinationStride(std::uint32_t channelBits, std::uint32_t width, std::uint32_t height,
                          std::uint32_t& stride);

}  // namespace ostrel
