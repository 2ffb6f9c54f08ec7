// Byte counts in 64 bits: exact where they fit, refused where they leave 32 bits.
#include <gtest/gtest.h>

#include "zelk_bytecount.h"

namespace {

// One row of the table: the three inputs, the exact byte count, and whether that count is at most
// 0xFFFFFFFF.
struct LineCase {
    std::uint32_t bits, channels, width;
    std::uint64_t bytes;  // worked out by hand
    bool fits;
};

class ZelkLineBytes : public testing::TestWithParam<LineCase> {};

TEST_P(ZelkLineBytes, MatchesTheFormulaOrRefuses)
{
    const LineCase& c = GetParam();
    // The 64-bit form never refuses, so it is checked against the exact count even in rows where
    // the 32-bit form must fail.
    EXPECT_EQ(zelk::line_bytes_64(c.bits, c.channels, c.width), c.bytes);
    // The marker shows that a refused call leaves the output untouched.
    std::uint32_t out = 12345;
    EXPECT_EQ(zelk::line_bytes(c.bits, c.channels, c.width, out), c.fits)
        << c.bits << " bits x " << c.channels << " channels x " << c.width;
    EXPECT_EQ(out, c.fits ? static_cast<std::uint32_t>(c.bytes) : 12345u);
}

// Part bytes round up: 1 x 1 x 9 bits take 2 bytes. The last row's bits still stay below 2^64, so
// the exact count can be formed without wrapping.
INSTANTIATE_TEST_SUITE_P(
    Lines, ZelkLineBytes,
    testing::Values(LineCase{1, 1, 1, 1, true}, LineCase{1, 1, 9, 2, true},
                    LineCase{8, 3, 5, 15, true}, LineCase{16, 3, 7, 42, true},
                    LineCase{64, 4, 0, 0, true},
                    // 32 bits x 4 channels x 2^27 wraps to 0 in 32-bit arithmetic.
                    LineCase{32, 4, 0x08000000u, 0x80000000u, true},
                    LineCase{64, 4, 0x08000000u, 0x100000000u, false},
                    LineCase{8, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, true},
                    LineCase{16, 1, 0xFFFFFFFFu, 0x1FFFFFFFEu, false},
                    LineCase{65535, 65535, 0xFFFFFFFFu, 2305772640469532672u, false}));

TEST(ZelkPlaneBytes, MultipliesLineBytesByHeightOrRefuses)
{
    std::uint32_t out = 0;
    EXPECT_TRUE(zelk::plane_bytes(8, 3, 100, 50, out));
    EXPECT_EQ(out, 15000u);
    // Each line is rounded up before the height is applied: 2 bytes x 3 lines = 6, while 27 packed
    // bits would need only 4.
    EXPECT_TRUE(zelk::plane_bytes(1, 1, 9, 3, out));
    EXPECT_EQ(out, 6u);
    out = 7;
    // 65536 x 65536 is 2^32, one more than 32 bits hold; one line fewer, below, fits.
    EXPECT_FALSE(zelk::plane_bytes(8, 1, 65536, 65536, out));
    EXPECT_EQ(out, 7u);
    EXPECT_TRUE(zelk::plane_bytes(8, 1, 65536, 65535, out));
    EXPECT_EQ(out, 65536u * 65535u);
    EXPECT_TRUE(zelk::multiply_bytes(0xFFFFFFFFu, 1, out));
    EXPECT_FALSE(zelk::multiply_bytes(0x10000u, 0x10000u, out));
}

}  // namespace
