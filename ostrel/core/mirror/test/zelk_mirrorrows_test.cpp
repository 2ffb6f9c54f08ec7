// Vertical mirror of a plane, line by line.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "zelk_mirrorrows.h"

namespace {

TEST(MirrorRows, ThreeLinesComeOutReversed)
{
    const std::vector<unsigned char> plane = {1, 2, 3, 4, 5, 6};  // 3 lines of 2 bytes
    std::vector<unsigned char> out;
    for (std::uint32_t n = 0; n < 3; ++n) {
        unsigned char line[2];
        zelk::mirror_line(plane.data(), 2, 3, n, line);
        out.insert(out.end(), line, line + 2);
    }
    EXPECT_EQ(out, (std::vector<unsigned char>{5, 6, 3, 4, 1, 2}));
}

TEST(MirrorRows, TwiceIsTheIdentity)
{
    for (std::uint32_t height : {1u, 2u, 7u})
        for (std::uint32_t bytes : {1u, 3u, 10u}) {
            std::vector<unsigned char> plane(std::size_t{height} * bytes);
            // The largest plane has 70 bytes, and steps of 7 do not repeat a value modulo 256 that
            // soon, so a line copied from the wrong place cannot go unnoticed.
            for (std::size_t i = 0; i < plane.size(); ++i)
                plane[i] = static_cast<unsigned char>(i * 7 + 1);
            std::vector<unsigned char> once(plane.size()), twice(plane.size());
            for (std::uint32_t n = 0; n < height; ++n)
                zelk::mirror_line(plane.data(), bytes, height, n, once.data() + n * bytes);
            for (std::uint32_t n = 0; n < height; ++n)
                zelk::mirror_line(once.data(), bytes, height, n, twice.data() + n * bytes);
            EXPECT_EQ(twice, plane) << height << " lines of " << bytes;
            // A plain copy would pass the round trip as well, so the first line of the single
            // mirror is also held against the last line of the plane.
            EXPECT_EQ(std::vector<unsigned char>(once.begin(), once.begin() + bytes),
                      std::vector<unsigned char>(plane.end() - bytes, plane.end()));
        }
}

}  // namespace
