// Run records and the largest-line sizes, with the 64-bit refusal of widths whose line cannot be
// held in a block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "zelk_vyrlerun.h"

namespace {

using zelk::ZELK_VYRLENRun;
using zelk::ZELK_VYRLERun;

TEST(VyrleRun, RecordsAndTheirEnd)
{
    const ZELK_VYRLERun end;
    EXPECT_TRUE(end.is_line_end());
    EXPECT_EQ(end, ZELK_VYRLERun::line_end());
    EXPECT_EQ(end.start, 0xFFFFFFFFu);
    EXPECT_EQ(end.end, 0xFFFFFFFFu);
    // Both words must be 0xFFFFFFFF to end a line; one of them alone is still a run.
    EXPECT_FALSE(ZELK_VYRLERun(0, 2).is_line_end());
    EXPECT_FALSE(ZELK_VYRLERun(0xFFFFFFFFu, 5).is_line_end());
    EXPECT_FALSE(ZELK_VYRLERun(5, 0xFFFFFFFFu).is_line_end());

    // Byte layout: start at offset 0, end at offset 4, little-endian.
    const ZELK_VYRLERun run(0x01020304u, 0x0A0B0C0Du);
    unsigned char bytes[8];
    std::memcpy(bytes, &run, sizeof(bytes));
    const unsigned char expected[8] = {4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A};
    EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
}

TEST(VyrleRun, LabelledRecordsEndWhateverTheirLabel)
{
    using Run = ZELK_VYRLENRun<unsigned int>;
    const Run end;
    EXPECT_TRUE(end.is_line_end());
    EXPECT_EQ(end.label, 0u);
    EXPECT_EQ(end, Run::line_end());
    EXPECT_TRUE(Run(77, 0xFFFFFFFFu, 0xFFFFFFFFu).is_line_end());
    EXPECT_FALSE(Run(0xFFFFFFFFu, 0, 0xFFFFFFFFu).is_line_end());

    // The constructor takes the label first, but in memory it comes last, after start and end.
    const Run run(9, 1, 2);
    unsigned char bytes[12];
    std::memcpy(bytes, &run, sizeof(bytes));
    const unsigned char expected[12] = {1, 0, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, 12), 0);
}

TEST(VyrleRun, LargestLineBytes)
{
    struct Case {
        std::uint32_t width;
        std::uint64_t vyrle;
        std::uint64_t vyrlen;
    };
    // The widest unlabelled line alternates set and clear pixels: width 7 has runs at 0, 2, 4 and
    // 6, so 4 x 8 + 8 = 40 bytes. With labels every pixel can be a run of its own: 7 x 12 + 12 =
    // 96. Width 0 leaves just the end record. In the last row w + 1 would wrap to 0 in 32 bits, so
    // the sum has to be taken in 64.
    const Case cases[] = {
        {0, 8, 12},
        {1, 16, 24},
        {2, 16, 36},
        {7, 40, 96},
        {10, 48, 132},
        {4096, 16392, 49164},
        {0xFFFFFFFFu, 0x400000008ull, 0xFFFFFFFFull * 12 + 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelk::vyrle_line_bytes(c.width), c.vyrle) << "width " << c.width;
        EXPECT_EQ(zelk::vyrlen_line_bytes(c.width), c.vyrlen) << "width " << c.width;
    }
}

TEST(VyrleRun, CheckedSizesRefuseWhatLeaves32Bits)
{
    std::uint32_t out = 123;
    // ((w + 1) >> 1) x 8 + 8 <= 0xFFFFFFFF up to w = 1073741820.
    EXPECT_TRUE(zelk::vyrle_line_bytes_checked(1073741820u, out));
    EXPECT_EQ(out, 0xFFFFFFF8u);
    // Set again so that the check after the refusal can tell that out was left untouched. One
    // pixel more gives 536870911 x 8 + 8, which is exactly 2^32.
    out = 123;
    EXPECT_FALSE(zelk::vyrle_line_bytes_checked(1073741821u, out));
    EXPECT_EQ(out, 123u);
    EXPECT_FALSE(zelk::vyrle_line_bytes_checked(0xFFFFFFFFu, out));

    // w x 12 + 12 <= 0xFFFFFFFF up to w = 357913940.
    EXPECT_TRUE(zelk::vyrlen_line_bytes_checked(357913940u, out));
    // This is 4294967292, three below the 32-bit limit; the next width would add 12 more.
    EXPECT_EQ(out, 357913940u * 12u + 12u);
    EXPECT_FALSE(zelk::vyrlen_line_bytes_checked(357913941u, out));
}

}  // namespace
