// The quarter turns of blocks of whole pixels against the plain pixel-by-pixel turn: every
// output byte equal (and none written outside the block's place) for pixel sizes 1 to 9 bytes,
// blocks of 1 to 20 columns and lines and a few larger ones around the 8 x 8 transposes, both
// directions, input and output lines with odd strides.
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

}  // namespace
