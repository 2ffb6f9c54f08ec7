// The expand and shrink rows against the plain window test, pixel by pixel: every output byte
// equal for random and two-valued ring rows, widths 1 to 70 and past one stretch of 256,
// windows from 1 x 1 to the widest the vector test takes (64 columns) and one past it, every
// anchor column of a few windows, targets that are present and absent.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "zelk_expandfilterengine.h"
#include "zelk_firstdifference.h"
#include "zelk_kernelattr.h"
#include "zelk_rowwidths.h"
#include "zelk_shrinkfilterengine.h"

namespace {

using zelk::ZELK_KernelAttr;

// The ring rows of one output line: window height rows of width + window width - 1 samples,
// each at its own odd offset; the values 0 and 255 or, with `noise`, any value.
struct Ring {
    std::vector<std::vector<unsigned char>> buffers;
    std::vector<const unsigned char*> rows;

    Ring(const ZELK_KernelAttr& w, std::uint32_t width, bool noise, std::mt19937& random)
    {
        for (std::uint32_t r = 0; r < w.height; ++r) {
            const std::size_t offset = 1 + r % 5;
            std::vector<unsigned char> bytes(offset + width + w.width - 1);
            for (unsigned char& v : bytes)
                v = noise ? static_cast<unsigned char>(random() % 4 * 85)
                          : (random() % 23 == 0 ? 255 : 0);
            buffers.push_back(std::move(bytes));
        }
        for (std::uint32_t r = 0; r < w.height; ++r)
            rows.push_back(buffers[r].data() + 1 + r % 5);
    }
};

// The plain test: does the window of pixel x hold a pixel equal to (or, with other, unlike) the
// target.
bool window_holds(const Ring& ring, const ZELK_KernelAttr& w, std::uint32_t x, unsigned char target,
                  bool other)
{
    for (std::uint32_t r = 0; r < w.height; ++r)
        for (std::uint32_t i = 0; i < w.width; ++i)
            if ((ring.rows[r][x + i] == target) != other)
                return true;
    return false;
}

TEST(WindowHits, ExpandAndShrinkRowsGiveThePlainRule)
{
    std::mt19937 random(31);
    const ZELK_KernelAttr windows[] = {{1, 1, 0, 0},   {3, 3, 1, 1},  {2, 5, 0, 4},   {8, 1, 7, 0},
                                       {1, 8, 0, 3},   {9, 9, 4, 4},  {17, 2, 16, 1}, {64, 3, 0, 2},
                                       {64, 1, 63, 0}, {65, 2, 32, 1}};
    const std::vector<std::uint32_t> widths = zelk_test::row_widths({255, 256, 257, 620, 1001});
    for (const ZELK_KernelAttr& w : windows)
        for (const std::uint32_t width : widths)
            for (const bool noise : {false, true}) {
                const Ring ring(w, width, noise, random);
                const unsigned char* centre = ring.rows[w.anchor_y] + w.anchor_x;
                const std::string where = std::to_string(w.width) + " x " +
                                          std::to_string(w.height) + " window, width " +
                                          std::to_string(width) + (noise ? ", noise" : "");
                for (const unsigned char target : {255, 0, 170, 7}) {
                    const unsigned char fill = 99;
                    std::vector<unsigned char> want(width + 16, 0x5A);
                    std::vector<unsigned char> got(width + 16, 0x5A);
                    for (std::uint32_t x = 0; x < width; ++x)
                        want[x] = window_holds(ring, w, x, target, false) ? fill : centre[x];
                    zelk::expand_row(ring.rows.data(), w, width, target, fill, got.data());
                    ASSERT_EQ(zelk_test::first_difference(got, want, 1), "")
                        << "expand, " << where << ", target " << +target;
                    for (std::uint32_t x = 0; x < width; ++x)
                        want[x] = centre[x] == target && window_holds(ring, w, x, target, true)
                                      ? fill
                                      : centre[x];
                    zelk::shrink_row(ring.rows.data(), w, width, target, fill, got.data());
                    ASSERT_EQ(zelk_test::first_difference(got, want, 1), "")
                        << "shrink, " << where << ", target " << +target;
                }
            }
}

}  // namespace
