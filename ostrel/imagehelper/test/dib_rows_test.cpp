// Row geometry of caller images: every row of the bits-per-pixel table, worked out by hand, and
// the refusal of sizes that leave 32 bits.
#include <gtest/gtest.h>

#include "dib_rows.h"

namespace {

// Checks the row arithmetic of caller images: used bytes per row, the stride rounded up to four
// bytes, and the sample layout of each depth. A table of hand-worked cases runs through both the
// source and the destination function, which have to agree on the stride. The remaining tests
// probe the 64-bit helpers and the limits where a row, its rounding or the whole image no longer
// fits in 32 bits.
struct RowCase {
    std::uint32_t bitsPerPixel, width;
    std::uint32_t rowBytes, stride;  // by hand
};

class DibRowGeometry : public testing::TestWithParam<RowCase> {};

TEST_P(DibRowGeometry, BytesAndStrideOfTheTable)
{
    const RowCase& c = GetParam();
    // Ten rows keep even the widest case, 14880 bytes a row, far below the 32-bit image limit.
    const ostrel::DibRows rows = ostrel::dibSourceRows(c.bitsPerPixel, c.width, 10);
    EXPECT_EQ(rows.rowBytes, c.rowBytes) << c.bitsPerPixel << " bpp, width " << c.width;
    EXPECT_EQ(rows.stride, c.stride) << c.bitsPerPixel << " bpp, width " << c.width;
    std::uint32_t stride = 0;
    ASSERT_TRUE(ostrel::dibDestinationStride(c.bitsPerPixel, c.width, 10, stride));
    EXPECT_EQ(stride, c.stride) << c.bitsPerPixel << " bpp, width " << c.width;
}

// At 1 bit, width 33 needs 5 bytes and is padded to 8.
INSTANTIATE_TEST_SUITE_P(
    Table, DibRowGeometry,
    testing::Values(RowCase{1, 1, 1, 4}, RowCase{1, 7, 1, 4}, RowCase{1, 8, 1, 4},
                    RowCase{1, 31, 4, 4}, RowCase{1, 32, 4, 4}, RowCase{1, 33, 5, 8},
                    RowCase{1, 64, 8, 8}, RowCase{1, 65, 9, 12}, RowCase{8, 1, 1, 4},
                    RowCase{8, 4, 4, 4}, RowCase{8, 5, 5, 8}, RowCase{16, 1, 2, 4},
                    RowCase{16, 3, 6, 8}, RowCase{24, 1, 3, 4}, RowCase{24, 3, 9, 12},
                    RowCase{24, 4, 12, 12}, RowCase{24, 4960, 14880, 14880}, RowCase{48, 1, 6, 8},
                    RowCase{48, 2, 12, 12}, RowCase{48, 3, 18, 20},
                    // Outside the table: the width for both.
                    RowCase{32, 5, 5, 5}, RowCase{4, 9, 9, 9}, RowCase{0, 3, 3, 3}));

TEST(DibSampleLayout, TheTableAndNothingElse)
{
    struct Want {
        std::uint32_t bpp;
        std::uint16_t bits, channels;
        bool rgb;
    };
    for (const Want& w : {Want{1, 1, 1, false}, Want{8, 8, 1, false}, Want{16, 16, 1, false},
                          Want{24, 8, 3, true}, Want{48, 16, 3, true}}) {
        const ostrel::DibSampleLayout l = ostrel::dibSampleLayout(w.bpp);
        EXPECT_EQ(l.bitsPerSample, w.bits) << w.bpp;
        EXPECT_EQ(l.channels, w.channels) << w.bpp;
        EXPECT_EQ(l.rgb, w.rgb) << w.bpp;
    }
    // Zero bits per sample marks a depth without a layout.
    for (std::uint32_t bpp : {0u, 2u, 4u, 12u, 32u, 64u, 0xFFFFFFFFu})
        EXPECT_EQ(ostrel::dibSampleLayout(bpp).bitsPerSample, 0) << bpp;
}

TEST(DibRowGeometry64, SizesThatWrapIn32BitsAreExactIn64)
{
    // (width + 31) / 8 wraps in 32 bits for the largest widths.
    EXPECT_EQ(ostrel::dibStride64(1, 0xFFFFFFFFu), 0x20000003ull & ~3ull);
    EXPECT_EQ(ostrel::dibRowBytes64(1, 0xFFFFFFFFu), 0x20000000ull);
    EXPECT_EQ(ostrel::dibRowBytes64(48, 0x40000000u), 0x180000000ull);
    // 3 x 0x55555556 is 0x100000002, rounded up to the next multiple of four.
    EXPECT_EQ(ostrel::dibStride64(24, 0x55555556u), 0x100000004ull);
    EXPECT_EQ(ostrel::dibStride64(8, 0xFFFFFFFEu), 0x100000000ull);
}

TEST(DibRowGeometry64, RowsBeyond32BitsHaveNoLayout)
{
    // 3 x 0x55555556 = 0x100000002 bytes: no layout, so the memory source refuses the image.
    const ostrel::DibRows wide = ostrel::dibSourceRows(24, 0x55555556u, 1);
    EXPECT_EQ(wide.layout.bitsPerSample, 0);
    EXPECT_EQ(wide.layout.channels, 0);
    // Without a layout, both sizes fall back to the plain width, unrounded.
    EXPECT_EQ(wide.rowBytes, 0x55555556u);
    EXPECT_EQ(wide.stride, 0x55555556u);
    // Rounding up alone leaves 32 bits.
    EXPECT_EQ(ostrel::dibSourceRows(8, 0xFFFFFFFEu, 1).layout.bitsPerSample, 0);
    // 0xFFFFFFFC is already a multiple of four, so rounding adds nothing and the single row still
    // fits.
    EXPECT_EQ(ostrel::dibSourceRows(8, 0xFFFFFFFCu, 1).layout.bitsPerSample, 8);
    // So does the whole image.
    EXPECT_EQ(ostrel::dibSourceRows(8, 0x10000u, 0x10000u).layout.bitsPerSample, 0);
    // One row fewer gives 0xFFFF0000 bytes, which fits; 0x10000 rows give exactly 2^32.
    EXPECT_EQ(ostrel::dibSourceRows(8, 0x10000u, 0xFFFFu).layout.bitsPerSample, 8);

    // The odd starting value shows that a refusal leaves the output untouched.
    std::uint32_t stride = 77;
    // 6 x 0x2AAAAAAB is 0x100000002, so the row alone is too long; in the next call only the image
    // is.
    EXPECT_FALSE(ostrel::dibDestinationStride(48, 0x2AAAAAABu, 1, stride));
    EXPECT_FALSE(ostrel::dibDestinationStride(24, 0x10000u, 0x10000u, stride));
    EXPECT_EQ(stride, 77u);
    // Seven rows of 0x20000000 bytes make 0xE0000000; an eighth would reach 2^32.
    EXPECT_TRUE(ostrel::dibDestinationStride(1, 0xFFFFFFFFu, 7, stride));
    EXPECT_EQ(stride, 0x20000000u);
}

}  // namespace
