// The quarter turns of blocks of whole pixels against the plain pixel-by-pixel turn: every
// output byte equal (and none written outside the block's place) for pixel sizes 1 to 9 bytes,
// blocks of 1 to 20 columns and lines and a few larger ones around the 8 x 8 transposes, both
// directions, input and output lines with odd strides. The same for 1-bit blocks against the
// bit-by-bit turn, at every bit offset of the first output byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "zelk_rotate90block.h"

namespace {

TEST(Rotate90Turn, EveryPixelSizeAndBlockShapeGivesThePlainTurn)
{
    std::mt19937 random(90);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint32_t> sizes;
    for (std::uint32_t n = 1; n <= 20; ++n)
        sizes.push_back(n);
    sizes.insert(sizes.end(), {31, 64, 67});
    for (std::size_t pixel = 1; pixel <= 9; ++pixel)
        for (std::uint32_t count : sizes)
            for (std::uint32_t rows : sizes) {
                if (pixel > 1 && (count > 20 || rows > 20))
                    continue;
                for (bool clockwise : {true, false}) {
                    const std::uint32_t src_step = static_cast<std::uint32_t>(count * pixel + 3);
                    const std::uint32_t dst_step = static_cast<std::uint32_t>(rows * pixel + 5);
                    std::vector<unsigned char> src(std::size_t{src_step} * rows);
                    for (auto& b : src)
                        b = static_cast<unsigned char>(byte(random));
                    // The block lands at an offset of the output, inside guard bytes.
                    const std::size_t at = dst_step + 2;
                    std::vector<unsigned char> want(at + std::size_t{dst_step} * (count + 1), 0xC3);
                    std::vector<unsigned char> got = want;
                    turn_pixel_block_plain(src.data(), src_step, want.data() + at, dst_step, count,
                                           rows, pixel, clockwise);
                    turn_pixel_block(src.data(), src_step, got.data() + at, dst_step, count, rows,
                                     pixel, clockwise);
                    ASSERT_EQ(got, want) << pixel << "-byte pixels, " << count << " x " << rows
                                         << (clockwise ? ", clockwise" : ", anticlockwise");
                }
            }
}

// A 2 x 3 block of single bytes turned by hand: clockwise the last line becomes the first column.
TEST(Rotate90Turn, HandWorkedBlock)
{
    const unsigned char src[] = {1, 2, 3, 4, 5, 6};  // two columns, three lines
    unsigned char cw[6] = {}, acw[6] = {};
    turn_pixel_block(src, 2, cw, 3, 2, 3, 1, true);
    turn_pixel_block(src, 2, acw, 3, 2, 3, 1, false);
    EXPECT_EQ(std::vector<unsigned char>(cw, cw + 6),
              (std::vector<unsigned char>{5, 3, 1, 6, 4, 2}));
    EXPECT_EQ(std::vector<unsigned char>(acw, acw + 6),
              (std::vector<unsigned char>{2, 4, 6, 1, 3, 5}));
}

TEST(Rotate90Turn, EveryBitBlockShapeAndOffsetGivesThePlainTurn)
{
    std::mt19937 random(91);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint32_t> sizes;
    for (std::uint32_t n = 1; n <= 20; ++n)
        sizes.push_back(n);
    sizes.insert(sizes.end(), {31, 64, 67});
    for (std::uint32_t count : sizes)
        for (std::uint32_t rows : sizes)
            for (std::uint32_t offset = 0; offset < 8; ++offset)
                for (bool clockwise : {true, false}) {
                    const std::uint32_t src_step = (count + 7) / 8 + 3;
                    const std::uint32_t dst_step = (offset + rows + 7) / 8 + 2;
                    std::vector<unsigned char> src(std::size_t{src_step} * rows);
                    for (auto& b : src)
                        b = static_cast<unsigned char>(byte(random));
                    // Every fourth block mostly white, so whole groups of eight are empty.
                    if ((count + rows) % 4 == 0)
                        for (auto& b : src)
                            b = static_cast<unsigned char>(b & (byte(random) < 16 ? 0xFF : 0));
                    // Bits are only set: the output starts clear inside set guard bytes.
                    const std::size_t at = dst_step + 1;
                    std::vector<unsigned char> want(at + std::size_t{dst_step} * (count + 1), 0);
                    want.front() = want.back() = 0xFF;
                    std::vector<unsigned char> got = want;
                    turn_bit_block_plain(src.data(), src_step, want.data() + at, dst_step, count,
                                         rows, offset, clockwise);
                    turn_bit_block(src.data(), src_step, got.data() + at, dst_step, count, rows,
                                   offset, clockwise);
                    ASSERT_EQ(got, want) << count << " x " << rows << " bits at offset " << offset
                                         << (clockwise ? ", clockwise" : ", anticlockwise");
                }
}

// A 9 x 8 bit block turned by hand: line r holds only bit r (a diagonal) and bit 8.
TEST(Rotate90Turn, HandWorkedBitBlock)
{
    unsigned char src[16];
    for (std::uint32_t r = 0; r < 8; ++r) {
        src[2 * r] = static_cast<unsigned char>(0x80u >> r);
        src[2 * r + 1] = 0x80;
    }
    unsigned char cw[9] = {}, acw[9] = {};
    turn_bit_block(src, 2, cw, 1, 9, 8, 0, true);
    turn_bit_block(src, 2, acw, 1, 9, 8, 0, false);
    // Clockwise, column x lands on line x with line r at bit 7 - r: the diagonal turns over.
    EXPECT_EQ(std::vector<unsigned char>(cw, cw + 9),
              (std::vector<unsigned char>{1, 2, 4, 8, 16, 32, 64, 128, 0xFF}));
    // Anticlockwise, column x lands on line 8 - x with line r at bit r.
    EXPECT_EQ(std::vector<unsigned char>(acw, acw + 9),
              (std::vector<unsigned char>{0xFF, 1, 2, 4, 8, 16, 32, 64, 128}));
}

}  // namespace
