// Crop geometry and the three width copies, against a bit-by-bit reference at every bit offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "zelk_croprows.h"
#include "zelk_samplenoise.h"

namespace {

using zelk::ZELK_CropWidthGeometry;

using zelk_test::noise_bytes;

// The bits [first, first + count) of line, packed from the most significant bit, zero after.
std::vector<unsigned char> ref_bits(const std::vector<unsigned char>& line, std::uint64_t first,
                                    std::uint64_t count)
{
    // Rounded up to whole bytes and zeroed: a count of 10 gives 2 bytes with 6 zero bits at the
    // end, the same padding the masks must produce.
    std::vector<unsigned char> out((count + 7) / 8, 0);
    for (std::uint64_t j = 0; j < count; ++j) {
        const std::uint64_t b = first + j;
        if ((line[b / 8] >> (7 - b % 8)) & 1u)
            out[j / 8] |= static_cast<unsigned char>(0x80u >> (j % 8));
    }
    return out;
}

// Picks the copy by shift, as the two 1-bit engines divide the work between them.
void crop_1bit(const std::vector<unsigned char>& line, const ZELK_CropWidthGeometry& g,
               std::vector<unsigned char>& out)
{
    // The pattern 0xCC is not zero, so a byte left unwritten or a missing end mask shows up in the
    // comparison instead of passing as padding.
    out.assign(g.out_line_bytes, 0xCC);
    if (g.shift == 0)
        zelk::crop_row_1bit_aligned(line.data(), g, out.data());
    else
        zelk::crop_row_1bit_shifted(line.data(), g, out.data());
}

TEST(CropCut, CutsToWhatRemains)
{
    EXPECT_EQ(zelk::crop_cut(100, 0, 100), 100u);
    EXPECT_EQ(zelk::crop_cut(100, 30, 100), 70u);
    EXPECT_EQ(zelk::crop_cut(100, 99, 5), 1u);
    EXPECT_EQ(zelk::crop_cut(100, 10, 5), 5u);
    // A negative size read as unsigned: the end never wraps.
    EXPECT_EQ(zelk::crop_cut(100, 10, 0xFFFFFFFFu), 90u);
    // Near the top of the range the difference is 0xFFFFFFFF - 0xFFFFFFF0 = 15, while start + size
    // would wrap.
    EXPECT_EQ(zelk::crop_cut(0xFFFFFFFFu, 0xFFFFFFF0u, 0xFFFFFFFFu), 15u);
}

// Checks the refusals first, then one accepted geometry whose left edge and width both differ from
// the defaults.
TEST(CropWidthGeometry, RefusesBadRectanglesAndHugeLines)
{
    ZELK_CropWidthGeometry g{};
    EXPECT_FALSE(zelk::crop_width_geometry(8, 1, 10, 10, 1, g));  // x equal to the width
    EXPECT_FALSE(zelk::crop_width_geometry(8, 1, 10, 3, 0, g));   // width 0
    // The first call already fails: 4 output pixels would fit, but the input line of 0x00100000
    // pixels x 65535 channels x 8 bytes is far beyond 32 bits.
    EXPECT_FALSE(zelk::crop_width_geometry(64, 65535, 0x00100000u, 0, 4, g) &&
                 zelk::crop_width_geometry(64, 65535, 0x00100000u, 0, 0x00100000u, g));
    EXPECT_FALSE(zelk::crop_width_geometry(64, 65535, 0x00100000u, 1, 0xFFFFFFFFu, g));
    // A pixel is 2 x 3 = 6 bytes. Width 100 is cut to 10 - 4 = 6 pixels, which gives 36 output
    // bytes, offset 24 and 60 input bytes.
    ASSERT_TRUE(zelk::crop_width_geometry(16, 3, 10, 4, 100, g));
    EXPECT_EQ(g.out_width, 6u);
    EXPECT_EQ(g.out_line_bytes, 36u);
    EXPECT_EQ(g.left_byte_offset, 24u);
    EXPECT_EQ(g.in_line_bytes, 60u);
    EXPECT_EQ(g.shift, 0u);
}

TEST(CropWidthRows, MisalignedOneBitUsesTheInputWidth)
{
    // 16 pixels 0xB3 0x5A cropped at x = 3, width 8: bits 3..10 = 1001 1010.
    const std::vector<unsigned char> line = {0xB3, 0x5A};
    ZELK_CropWidthGeometry g{};
    ASSERT_TRUE(zelk::crop_width_geometry(1, 1, 16, 3, 8, g));
    // With the output width this would be 1, the last byte would not take its low bits from 0x5A,
    // and the result would be 0x98.
    EXPECT_EQ(g.in_line_bytes, 2u);
    EXPECT_EQ(g.shift, 3u);
    std::vector<unsigned char> out;
    crop_1bit(line, g, out);
    EXPECT_EQ(out, (std::vector<unsigned char>{0x9A}));
}

// Left edges run over the whole line, so one channel and three channels both reach all eight
// shifts. The input widths lie on and beside byte boundaries, which decides whether the last
// output byte has a further input byte to read.
TEST(CropWidthRows, OneBitAtEveryBitOffset)
{
    for (std::uint32_t channels : {1u, 3u})
        for (std::uint32_t in_width : {1u, 7u, 8u, 9u, 16u, 29u, 40u})
            for (std::uint32_t left = 0; left < in_width; ++left)
                for (std::uint32_t width : {1u, 2u, 7u, 8u, 9u, 15u, 33u, 0xFFFFFFFFu}) {
                    const auto line = noise_bytes((in_width * channels + 7) / 8, in_width + left);
                    ZELK_CropWidthGeometry g{};
                    ASSERT_TRUE(zelk::crop_width_geometry(1, channels, in_width, left, width, g));
                    // The expected width is worked out here without crop_cut, so an error there
                    // cannot hide in both sides.
                    const std::uint32_t cut = std::min(width, in_width - left);
                    ASSERT_EQ(g.out_width, cut);
                    ASSERT_EQ(g.shift, (left * channels) % 8);
                    std::vector<unsigned char> out;
                    crop_1bit(line, g, out);
                    // The reference starts at a bit, not a pixel: left 5 with 3 channels begins at
                    // bit 15, byte 1 and shift 7.
                    EXPECT_EQ(out, ref_bits(line, std::uint64_t{left} * channels,
                                            std::uint64_t{cut} * channels))
                        << channels << " channels, width " << in_width << ", crop at " << left
                        << " width " << width;
                }
}

// Alignment depends on bits x channels x left: 1 x 3 x 8 = 24 bits, a whole 3 bytes.
TEST(CropWidthRows, ThreeChannelOneBitAtEightIsAligned)
{
    ZELK_CropWidthGeometry g{};
    ASSERT_TRUE(zelk::crop_width_geometry(1, 3, 20, 8, 4, g));
    EXPECT_EQ(g.shift, 0u);
    EXPECT_EQ(g.left_byte_offset, 3u);
}

// Whole-byte samples need neither shift nor mask, so the expected line is a plain slice of the
// input.
TEST(CropWidthRows, ByteRangeForEverySampleWidth)
{
    for (std::uint32_t bits : {8u, 16u, 32u, 64u})
        for (std::uint32_t channels : {1u, 3u, 4u})
            for (std::uint32_t in_width : {1u, 5u, 12u})
                for (std::uint32_t left = 0; left < in_width; ++left)
                    for (std::uint32_t width : {1u, 4u, 100u}) {
                        // Bytes per pixel: 16 bits with 3 channels gives 6.
                        const std::uint32_t pixel = bits / 8 * channels;
                        const auto line = noise_bytes(std::size_t{in_width} * pixel, bits + left);
                        ZELK_CropWidthGeometry g{};
                        ASSERT_TRUE(
                            zelk::crop_width_geometry(bits, channels, in_width, left, width, g));
                        // Sized to exactly one output line, the length crop_row_bytes writes.
                        std::vector<unsigned char> out(g.out_line_bytes);
                        zelk::crop_row_bytes(line.data(), g, out.data());
                        const std::uint32_t cut = std::min(width, in_width - left);
                        // left + cut is at most in_width, so the slice ends inside the line even
                        // for width 100.
                        const std::vector<unsigned char> want(
                            line.begin() + std::size_t{left} * pixel,
                            line.begin() + std::size_t{left + cut} * pixel);
                        EXPECT_EQ(out, want)
                            << bits << " bits x " << channels << ", width " << in_width
                            << ", crop at " << left << " width " << width;
                    }
}

}  // namespace
