// The 16.16 walk with its clamps taken out of the inner loop, and the walk by runs on one source
// line, against the walk that clamps every pixel: the same (output pixel, source column, source
// line) sequence for random segments that start and end inside, outside and across every image
// edge, with steps of both signs, zero steps and steps of more than a pixel, and for positions
// that wrap below 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "zelk_affinewalk.h"

namespace {

using Visit = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

template <class Walk>
std::vector<Visit> visits(const Walk& walk, const zelk::FixedWalk& w, std::uint32_t at,
                          std::uint32_t count)
{
    std::vector<Visit> seen;
    walk(w, at, count,
         [&](std::uint32_t i, std::uint32_t x, std::uint32_t y) { seen.emplace_back(i, x, y); });
    return seen;
}

std::vector<Visit> each(const zelk::FixedWalk& w, std::uint32_t at, std::uint32_t count)
{
    return visits([](const auto&... a) { zelk::walk_fixed_each(a...); }, w, at, count);
}

std::vector<Visit> peeled(const zelk::FixedWalk& w, std::uint32_t at, std::uint32_t count)
{
    return visits([](const auto&... a) { zelk::walk_fixed(a...); }, w, at, count);
}

// The walk by runs on one line, each run spelled out pixel by pixel; a run of no pixels fails.
std::vector<Visit> by_lines(const zelk::FixedWalk& w, std::uint32_t at, std::uint32_t count)
{
    std::vector<Visit> seen;
    zelk::walk_fixed_lines(
        w, at, count,
        [&](std::uint32_t i, std::uint32_t x, std::uint32_t y) { seen.emplace_back(i, x, y); },
        [&](std::uint32_t i, std::uint32_t pixels, std::uint32_t fx, std::uint32_t y) {
            EXPECT_GT(pixels, 0u);
            for (std::uint32_t j = 0; j < pixels; ++j, fx += w.step_x)
                seen.emplace_back(i + j, fx >> 16, y);
        });
    return seen;
}

TEST(AffineWalk, PeeledWalkVisitsWhatTheClampedWalkVisits)
{
    std::mt19937 random(17);
    const auto uniform = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    const std::int32_t extremes[] = {0,     1,      -1,         65536,          -65536,
                                     32768, -32768, 0x7FFFFFFF, -0x7FFFFFFF - 1};
    std::size_t clamped = 0;
    for (int n = 0; n < 20000; ++n) {
        zelk::FixedWalk w{};
        w.last_x = static_cast<std::uint32_t>(uniform(0, n % 7 == 0 ? 32766 : 60));
        w.last_y = static_cast<std::uint32_t>(uniform(0, 60));
        // Starts from a few pixels before the image to a few after it, below 0 wrapped.
        w.x = static_cast<std::uint32_t>(uniform(-4 * 65536, (w.last_x + 5) * 65536LL));
        w.y = static_cast<std::uint32_t>(uniform(-4 * 65536, (w.last_y + 5) * 65536LL));
        const bool extreme = n % 11 == 0;
        w.step_x = static_cast<std::uint32_t>(extreme ? extremes[uniform(0, 8)]
                                                      : uniform(-2 * 65536, 2 * 65536));
        w.step_y = static_cast<std::uint32_t>(n % 13 == 0 ? extremes[uniform(0, 8)]
                                                          : uniform(-65536, 65536));
        const auto count = static_cast<std::uint32_t>(uniform(0, 300));
        const auto at = static_cast<std::uint32_t>(uniform(0, 5));
        const std::vector<Visit> want = each(w, at, count);
        ASSERT_EQ(peeled(w, at, count), want)
            << "start " << w.x << ", " << w.y << " step " << w.step_x << ", " << w.step_y
            << " last " << w.last_x << ", " << w.last_y << " count " << count;
        ASSERT_EQ(by_lines(w, at, count), want)
            << "by lines: start " << w.x << ", " << w.y << " step " << w.step_x << ", " << w.step_y
            << " last " << w.last_x << ", " << w.last_y << " count " << count;
        for (std::uint32_t i = 0; i < count; ++i)
            if (!zelk::affine_walk::inside(w, i)) {
                ++clamped;
                break;
            }
    }
    // Many segments needed a clamp somewhere, so both loops and the peeling ran.
    EXPECT_GT(clamped, 5000u);
}

TEST(AffineWalk, EdgesOfTheImage)
{
    // Exactly on the last column, one 16.16 unit past it, and one unit below 0.
    const std::uint32_t last = 9;
    for (const std::uint32_t start :
         {0u, 65535u, last * 65536 + 65535, (last + 1) * 65536, 0xFFFFFFFFu, 0x80000000u})
        for (const std::int32_t step : {0, 1, -1, 65536, -65536})
            for (const std::uint32_t count : {0u, 1u, 2u, 15u}) {
                const zelk::FixedWalk w{start, 5 * 65536, static_cast<std::uint32_t>(step),
                                        0,     last,      10};
                EXPECT_EQ(peeled(w, 3, count), each(w, 3, count))
                    << "start " << start << " step " << step << " count " << count;
                EXPECT_EQ(by_lines(w, 3, count), each(w, 3, count))
                    << "by lines: start " << start << " step " << step << " count " << count;
            }
    // The same starts on the line axis, with line steps that end runs after one pixel, after
    // several and never, both ways; the smallest step of all.
    for (const std::uint32_t start :
         {0u, 65535u, last * 65536 + 65535, (last + 1) * 65536, 0xFFFFFFFFu, 0x80000000u})
        for (const std::int32_t step :
             {0, 1, -1, 7987, -7987, 16384, -16384, 65536, -65536, -0x7FFFFFFF - 1})
            for (const std::uint32_t count : {0u, 1u, 2u, 15u, 200u}) {
                const zelk::FixedWalk w{
                    3 * 65536 + 100, start, 65000, static_cast<std::uint32_t>(step), 1000, last};
                EXPECT_EQ(by_lines(w, 3, count), each(w, 3, count))
                    << "by lines: line start " << start << " step " << step << " count " << count;
            }
}

}  // namespace
