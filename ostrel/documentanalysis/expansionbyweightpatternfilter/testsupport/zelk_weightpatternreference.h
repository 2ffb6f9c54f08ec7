// Test support: the weight-pattern expansion written out window by window, for the tests of the
// expansion and of the edge binarisation that uses it.
//
//   zelk_test::WeightShape line = zelk_test::line_shape(direction);      // 5 x 5, anchor (2, 2)
//   out = zelk_test::weight_pattern_reference(width, height, in, threshold, line, line);
//   EXPECT_EQ(zelk_test::first_difference_at(got, want, width), "");   // one byte per pixel
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk_firstdifference.h"

namespace zelk_test {

struct WeightShape {
    std::uint32_t width, height, anchor_x, anchor_y;
    std::vector<unsigned int> cells;  // row-major
};

// A line of k 1-cells through the centre of a k x k window: 0 horizontal, 1 vertical, 2 the
// falling diagonal from the top left, 3 the rising one from the bottom left.
inline WeightShape line_shape(int direction, std::uint32_t k = 5)
{
    WeightShape s{k, k, k / 2, k / 2, std::vector<unsigned int>(std::size_t{k} * k, 0u)};
    for (std::uint32_t i = 0; i < k; ++i) {
        const std::uint32_t cell[4] = {k / 2 * k + i, i * k + k / 2, i * k + i,
                                       (k - 1 - i) * k + i};
        s.cells[cell[direction]] = 1;
    }
    return s;
}

// Every window centred on an image line or on one of the anchor-y lines below it, in raster
// order: the sum of the input under the pattern's 1-cells (0 outside), and where it reaches
// threshold x 255 the expansion's 1-cells inside the image become 255 in the output (the
// tests read the input only).
inline std::vector<unsigned char>
weight_pattern_reference(std::uint32_t width, std::uint32_t height,
                         const std::vector<unsigned char>& in, unsigned int threshold,
                         const WeightShape& pattern, const WeightShape& expansion)
{
    const std::int64_t w = width, h = height;
    auto at = [&](std::int64_t x, std::int64_t y) -> unsigned {
        return x < 0 || y < 0 || x >= w || y >= h ? 0u : in[std::size_t(y * w + x)];
    };
    std::vector<unsigned char> out = in;
    for (std::int64_t c = 0; c < h + pattern.anchor_y; ++c)
        for (std::int64_t x = 0; x < w; ++x) {
            double sum = 0;
            for (std::uint32_t j = 0; j < pattern.height; ++j)
                for (std::uint32_t o = 0; o < pattern.width; ++o)
                    if (pattern.cells[j * pattern.width + o] == 1)
                        sum += at(x - pattern.anchor_x + o, c - pattern.anchor_y + j);
            if (sum < threshold * 255.0)
                continue;
            for (std::uint32_t j = 0; j < expansion.height; ++j)
                for (std::uint32_t o = 0; o < expansion.width; ++o) {
                    const std::int64_t px = x - expansion.anchor_x + o;
                    const std::int64_t py = c - expansion.anchor_y + j;
                    if (expansion.cells[j * expansion.width + o] == 1 && px >= 0 && px < w &&
                        py >= 0 && py < h)
                        out[std::size_t(py * w + px)] = 255;
                }
        }
    return out;
}

}  // namespace zelk_test
