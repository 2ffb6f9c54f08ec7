// Hand-built mash streams, written bit by bit in the test and checked against hand-worked
// pixels, so that a misunderstanding shared by the test encoder and the decoder cannot hide.
#include <gtest/gtest.h>

#include <string>

#include "mash_bits.h"
#include "mash_decode_check.h"
#include "mash_reference_decoder.h"
#include "ostrel.h"

namespace {

using ostrel_test::decodeGuarded;

using Bits = ostrel_test::MashBits;

void expectDecodes(const Bits& stream, const std::vector<uint8_t>& want, size_t rowBytes)
{
    const auto decoded = decodeGuarded(stream.bytes(), want.size());
    EXPECT_EQ(decoded.result, OSTREL_S_OK);
    EXPECT_TRUE(decoded.guardIntact);
    EXPECT_EQ(ostrel_test::firstDifference(decoded.out, want, rowBytes), "");
    EXPECT_EQ(ostrel_test::mashCompareWithReference(stream.bytes()).difference, "");
}

// Type 2 (0011), sub-mode 4 (00101), k = 1 (01): residuals 10 (an escape), 255 and 1 at the
// positions 0, 2 and 4, the 13 further even positions 0 (code 10).
Bits leftPredictedRow()
{
    Bits s(5, 1, 8);
    s("0011")("00101")("01");
    s("0000000 1")("00010011");  // v = 19 + 1 = 20: residual 10
    s("1 1");                    // v = 1: residual 255
    s("01 0");                   // v = 2: residual 1
    s.repeat("1 0", 13);
    return s;
}

TEST(MashFixture, LeftPredictionWithAnEscapeAndSmallCodes)
{
    expectDecodes(leftPredictedRow(), {10, 10, 9, 9, 10}, 5);
}

TEST(MashFixture, BytesAfterTheLastRowAreNeverRead)
{
    Bits s = leftPredictedRow();
    ASSERT_NE(s.bits() % 8, 0u) << "the row must end inside a byte";
    s.repeat("0000 0101", 9);
    expectDecodes(s, {10, 10, 9, 9, 10}, 5);
}

TEST(MashFixture, AStreamEndingInsideTheLastCodeFails)
{
    const Bits s = leftPredictedRow();
    std::vector<uint8_t> bytes = s.bytes();
    const auto decoded = decodeGuarded(bytes, 5, static_cast<uint32_t>(bytes.size() - 1));
    EXPECT_EQ(decoded.result, OSTREL_E_FAIL);
    EXPECT_TRUE(decoded.guardIntact);
}

TEST(MashFixture, EscapeIgnoresItsEighthBitAndWraps)
{
    // Type 2, sub-mode 9 (00000), k = 0 (1): an escape with the byte 0xFF (v = 0), one with the
    // eighth bit 0 and the byte 0x00 (v = 1: residual 255), then 30 zero residuals.
    Bits s(2, 1, 8);
    s("0011")("00000")("1");
    s("0000000 1")("11111111");
    s("0000000 0")("00000000");
    s.repeat("1", 30);
    expectDecodes(s, {0, 255}, 2);
}

TEST(MashFixture, RiceNumbersWrapModulo256)
{
    // k = 6 sits at list position 6 (00000). q = 4 and x = 0 give v = 256, that is 0; q = 4 and
    // x = 1 give 257, that is 1: residual 255. With q = 6, x = 63: v = 447 = 191: residual 160.
    Bits s(3, 1, 8);
    s("0011")("00000")("00000");
    s("00001 000000")("00001 000001")("0000001 111111");
    s.repeat("1 000000", 29);
    expectDecodes(s, {0, 255, 159}, 3);
}

TEST(MashFixture, SubModeSixPromotesSeven)
{
    // Block 0: type 2, sub-mode 6 from a fresh list (00011), k = 0, residual 1 (001) at position
    // 0, zeros at 3 .. 30. The sub-mode list is then 7, 0, 1, ...: code 1 in block 1 means 7,
    // positions 1, 4, ..., 31, and the residual 1 lands at position 1 (pixel 33).
    Bits s(64, 1, 8);
    s("0011")("00011")("1")("001").repeat("1", 10);
    s("1")("1")("1")("001").repeat("1", 10);
    std::vector<uint8_t> want(64, 1);
    for (size_t x = 33; x < 64; ++x)
        want[x] = 2;
    expectDecodes(s, want, 64);
}

TEST(MashFixture, PredictorsOnTheRowAbove)
{
    // Row 0 raw (0001): 255 255 0 0, then 28 bytes that are read and dropped (width 4).
    // Row 1 type 1 (list 4 0 1 2 3 5: 0011), sub-mode 0 (1) with flags for positions 0 and 2,
    // k = 6 (00000): residual 127 (v = 254: q 3, x 62) and 129 (v = 253: q 3, x 61).
    //   x0 = (255 + 0 + 1) / 2 + 127 = 255; x1 = (255 + 255 + 1) / 2 = 255 (unwrapped sum);
    //   x2 = (0 + 255 + 1) / 2 + 129 = 1; x3 = (0 + 1 + 1) / 2 = 1.
    // Row 2 type 0 (list 1 4 0 2 3 5: position 2, 0011), sub-mode 0 again (1),
    // flag at position 0, k = 6 (1): residual 100 (v = 200: q 3, x 8).
    //   x0 = 255 + 0 - 0 + 100 = 99; x1 = 255 + 99 - 255 = 99; x2 = 1 + 99 - 255 = 101;
    //   x3 = 1 + 101 - 1 = 101.
    Bits s(4, 3, 8);
    s("0001").byte(255).byte(255).byte(0).byte(0).repeat("10101010", 28);
    s("0011")("1")("1010").repeat("0", 28)("00000")("0001 111110")("0001 111101");
    s("0011")("1")("1").repeat("0", 31)("1")("0001 001000");
    expectDecodes(s, {255, 255, 0, 0, 255, 255, 1, 1, 99, 99, 101, 101}, 4);
}

TEST(MashFixture, SecondBlockOfWidth33TakesItsLeftPixelFromTheFirst)
{
    // Block 0 raw: 1 .. 32. Block 1 type 2 (list 4 0 1 2 3 5: 0010), sub-mode 3 (00110): pure
    // prediction, pixel 32 = its left pixel 32; the other 31 pixels are dropped.
    Bits s(33, 1, 8);
    s("0001");
    for (int v = 1; v <= 32; ++v)
        s.byte(static_cast<uint8_t>(v));
    s("0010")("00110");
    std::vector<uint8_t> want;
    for (int v = 1; v <= 32; ++v)
        want.push_back(static_cast<uint8_t>(v));
    want.push_back(32);
    expectDecodes(s, want, 33);
}

TEST(MashFixture, TypeZeroUsesTheUpperLeftPixelAcrossBlocks)
{
    // Row 0: raw 32 pixels 0, 10, 20, ... (mod 256) and a raw second block of one pixel 7.
    // Row 1: both blocks type 0 (list 4 0 1 2 3 5: 01), sub-mode 3 (list 0 1 2 3 ..: 00110, then
    // list 3 0 1 2 ..: 1): pure prediction A + L - UL from zero at the left of row 1, which
    // repeats row 0; pixel 32 then is 7 + x31 - 310 mod 256 = 7.
    Bits s(33, 2, 8);
    s("0001");
    for (int v = 0; v < 32; ++v)
        s.byte(static_cast<uint8_t>(10 * v));
    s("1").byte(7).repeat("00000000", 31);
    s("01")("00110")("1")("1");
    std::vector<uint8_t> row;
    for (int v = 0; v < 32; ++v)
        row.push_back(static_cast<uint8_t>(10 * v));
    row.push_back(7);
    std::vector<uint8_t> want = row;
    want.insert(want.end(), row.begin(), row.end());
    expectDecodes(s, want, 33);
}

TEST(MashFixture, RawBlockOfWidthFiveReadsThirtyTwoPixels)
{
    // 24 bits, width 5, two rows, each one raw block of 96 bytes of which 15 are kept.
    Bits s(5, 2, 24);
    std::vector<uint8_t> want;
    for (int r = 0; r < 2; ++r) {
        s(r == 0 ? "0001" : "1");
        for (int i = 0; i < 96; ++i) {
            const uint8_t v = static_cast<uint8_t>(r * 100 + i);
            s.byte(v);
            if (i < 15)
                want.push_back(v);
        }
    }
    expectDecodes(s, want, 15);
}

TEST(MashFixture, SubModeNineWithZeroResidualsTakes32BitsPerPlane)
{
    // Block 0: type 0 (1), sub-mode 9 (00000), per plane k = 0 (1) and 32 codes 1: all zero.
    // Block 1 follows right after: raw (0001) with the pixels 9, 8, 7.
    Bits s(33, 1, 24);
    s("1")("00000");
    for (int c = 0; c < 3; ++c)
        s("1").repeat("1", 32);
    ASSERT_EQ(s.bits(), 256u + 1 + 5 + 3 * 33);
    s("0001").byte(9).byte(8).byte(7).repeat("00000000", 93);
    std::vector<uint8_t> want(99, 0);
    want[96] = 9;
    want[97] = 8;
    want[98] = 7;
    expectDecodes(s, want, 99);
}

TEST(MashFixture, ReferencePlaneIsAddedToFlaggedPlanes)
{
    // 24 bits, reference plane 1, flags for planes 0, 1 (itself: no effect) and 2. Type 2,
    // sub-mode 9, k = 0; the residuals at position 0 are 1, 2 and 3, all others 0.
    Bits s(1, 1, 24, 0x1E00);
    s("0011")("00000");
    s("1")("001").repeat("1", 31);      // v = 2: 1
    s("1")("00001").repeat("1", 31);    // v = 4: 2
    s("1")("0000001").repeat("1", 31);  // v = 6: 3
    expectDecodes(s, {3, 2, 5}, 3);
}

TEST(MashFixture, UnflaggedPlanesKeepTheirResiduals)
{
    Bits s(1, 1, 24, 0x1000);
    s("0011")("00000");
    s("1")("001").repeat("1", 31);
    s("1")("00001").repeat("1", 31);
    s("1")("0000001").repeat("1", 31);
    expectDecodes(s, {1, 2, 3}, 3);
}

// Type 2, sub-mode 2 (00111): the first triple `first`, eight triples 1, and the last triple
// 011 (position 32 only); then per plane k = 0 and the codes of `values`.
Bits position32Stream(uint32_t width, uint16_t bitsPerPixel, const std::string& first,
                      const std::vector<std::string>& values)
{
    Bits s(width, 1, bitsPerPixel);
    s("0011")("00111")(first).repeat("1", 9)("011");
    for (const std::string& v : values)
        s("1")(v);
    return s;
}

TEST(MashFixture, Position32GoesToPositionZeroOfTheNextPlane)
{
    // Residuals 7, 9 and 11 as escapes (r = 13, 17, 21) at position 32: plane 0's lands at plane
    // 1 position 0, plane 1's at plane 2 position 0, plane 2's is dropped.
    const auto s = position32Stream(
        1, 24, "1", {"00000001 00001101", "00000001 00010001", "00000001 00010101"});
    expectDecodes(s, {0, 7, 9}, 3);
}

TEST(MashFixture, PlanesThatCodePositionZeroOverwriteTheValueOfPosition32)
{
    // The first triple codes position 0 (0011): each plane codes position 0, then 32.
    // Plane 0: 1 (001), 7. Plane 1: 2 (00001), 9. Plane 2: 3 (0000001), 11.
    const auto s = position32Stream(
        1, 24, "0011",
        {"001 00000001 00001101", "00001 00000001 00010001", "0000001 00000001 00010101"});
    expectDecodes(s, {1, 2, 3}, 3);
}

TEST(MashFixture, Position32OfTheOnlyPlaneIsDropped)
{
    const auto s = position32Stream(1, 8, "1", {"00000001 00001101"});
    expectDecodes(s, {0}, 1);
}

TEST(MashFixture, TripleAndPairCodesNameTheirPositions)
{
    // Sub-mode 2 with the triple codes in order: 0000 (0 1 2), 0001 (3 4), 0010 (6 8),
    // 0011 (9), 0100 (13 14), 0101 (16), 011 (20), 1, 1, 1, 1; k = 0 and residual 1 (001) at
    // each of the 11 positions: type 2 adds 1 at each of them.
    Bits s(32, 1, 8);
    s("0011")("00111")("0000")("0001")("0010")("0011")("0100")("0101")("011")("1111");
    s("1").repeat("001", 11);
    std::vector<uint8_t> want(32);
    uint8_t level = 0;
    const std::vector<int> coded = {0, 1, 2, 3, 4, 6, 8, 9, 13, 14, 16, 20};
    for (int x = 0; x < 32; ++x) {
        if (std::find(coded.begin(), coded.end(), x) != coded.end())
            ++level;
        want[x] = level;
    }
    // 12 positions are named (the first triple names three); one more code is needed.
    s("001");
    expectDecodes(s, want, 32);

    // Sub-mode 1 with the pair codes 000 (0 1), 001 (2), 01 (5), then 1: residual 2 at each.
    Bits p(32, 1, 8);
    p("0011")("01")("000")("001")("01").repeat("1", 13);
    p("1").repeat("00001", 4);
    std::vector<uint8_t> pairs(32, 8);
    pairs[0] = 2;
    pairs[1] = 4;
    pairs[2] = 6;
    pairs[3] = 6;
    pairs[4] = 6;
    expectDecodes(p, pairs, 32);
}

TEST(MashFixture, RepeatCountsRunOnThroughLaterRows)
{
    // Width 65: three blocks per row. Row 0: block 0 raw 1 .. 32 (0001); block 1 a copy of the
    // zero row with count 1 (type list 4 0 1 2 3 5: 0001, then 1); block 2 type 3 (now first: 1)
    // with 00 0000: two blocks, so row 1 block 0 copies row 0 block 0. Row 1 block 1: 1 and
    // 01 111111: 81 blocks, to the end of row 27 (80 blocks) and row 28 block 0. Row 28 blocks 1
    // and 2: copies of one block each.
    Bits s(65, 29, 8);
    s("0001");
    for (int v = 1; v <= 32; ++v)
        s.byte(static_cast<uint8_t>(v));
    s("0001")("1");
    s("1")("00 0000");
    s("1")("01 111111");
    s("1")("1")("1")("1");
    std::vector<uint8_t> row(65, 0);
    for (int v = 1; v <= 32; ++v)
        row[v - 1] = static_cast<uint8_t>(v);
    std::vector<uint8_t> want;
    for (int r = 0; r < 29; ++r)
        want.insert(want.end(), row.begin(), row.end());
    expectDecodes(s, want, 65);

    // Without the last two copies the stream ends in row 28: rows 0 .. 27 and row 28 block 0
    // are in dst, blocks 1 and 2 of row 28 are untouched.
    Bits cut(65, 29, 8);
    cut("0001");
    for (int v = 1; v <= 32; ++v)
        cut.byte(static_cast<uint8_t>(v));
    cut("0001")("1")("1")("00 0000")("1")("01 111111");
    const auto decoded = decodeGuarded(cut.bytes(), want.size());
    EXPECT_EQ(decoded.result, OSTREL_E_FAIL);
    EXPECT_TRUE(decoded.guardIntact);
    std::vector<uint8_t> partial = want;
    std::fill(partial.begin() + 28 * 65 + 32, partial.end(), ostrel_test::MASH_FILL);
    EXPECT_EQ(ostrel_test::firstDifference(decoded.out, partial, 65), "");
}

TEST(MashFixture, BlockTypeFiveFails)
{
    // A fresh list: 0000 is 5. After a raw block (0001) the list is 4 0 1 2 3 5: 5 is still last.
    const auto first = decodeGuarded(Bits(2, 1, 8)("0000").bytes(), 2);
    EXPECT_EQ(first.result, OSTREL_E_FAIL);
    EXPECT_EQ(first.out, std::vector<uint8_t>(2, ostrel_test::MASH_FILL));

    Bits s(32, 2, 8);
    s("0001").repeat("00000011", 32)("0000");
    const auto second = decodeGuarded(s.bytes(), 64);
    EXPECT_EQ(second.result, OSTREL_E_FAIL);
    std::vector<uint8_t> want(64, ostrel_test::MASH_FILL);
    std::fill(want.begin(), want.begin() + 32, 3);
    EXPECT_EQ(second.out, want);
    EXPECT_TRUE(second.guardIntact);
}

}  // namespace
