// The test row of the weight-pattern expansion (zelk_expantionbyweightpatternfilterengine.h):
// the columns x of a window row whose sum of cells[k][x] over the pattern's count cells reaches
// goal (threshold x 255, compared in double), reported in ascending order.
//
// window_hits_each sums each column on its own, four cells at a time. window_hits gives the
// same columns from sums of a stretch of 256 columns at once, one cell row after the other
// (loops the compiler turns into vector adds), then compared as integers: goal is a whole
// number, and a sum of 8-bit samples is exact in double, so sum >= goal either way. Patterns
// whose sums could leave 32 bits take the first row.
#pragma once

#include <algorithm>
#include <cstdint>

namespace zelk {

inline std::uint64_t window_sum(const unsigned char* const* cells, std::uint32_t count,
                                std::uint32_t x)
{
    std::uint64_t sum = 0;
    std::uint32_t k = 0;
    for (; k + 4 <= count; k += 4)
        sum += std::uint32_t{cells[k][x]} + cells[k + 1][x] + cells[k + 2][x] + cells[k + 3][x];
    for (; k < count; ++k)
        sum += cells[k][x];
    return sum;
}

template <class Hit>
void window_hits_each(const unsigned char* const* cells, std::uint32_t count, std::uint32_t width,
                      double goal, const Hit& hit)
{
    for (std::uint32_t x = 0; x < width; ++x)
        if (static_cast<double>(window_sum(cells, count, x)) >= goal)
            hit(x);
}

template <class Hit>
void window_hits(const unsigned char* const* cells, std::uint32_t count, std::uint32_t width,
                 double goal, const Hit& hit)
{
    // goal is threshold x 255 for a 32-bit threshold: whole and at most about 2^40.
    if (count > 0xFFFFFFFFu / 255u || !(goal >= 0.0) ||
        goal != static_cast<double>(static_cast<std::uint64_t>(goal))) {
        window_hits_each(cells, count, width, goal, hit);
        return;
    }
    const auto bound = static_cast<std::uint64_t>(goal);
    if (bound > std::uint64_t{count} * 255u)
        return;  // no sum reaches it
    const auto least = static_cast<std::uint32_t>(bound);
    constexpr std::uint32_t STRETCH = 256;
    std::uint32_t sums[STRETCH];
    for (std::uint32_t from = 0; from < width; from += STRETCH) {
        const std::uint32_t n = std::min(STRETCH, width - from);
        std::fill_n(sums, n, 0u);
        for (std::uint32_t k = 0; k < count; ++k) {
            const unsigned char* row = cells[k] + from;
            for (std::uint32_t i = 0; i < n; ++i)
                sums[i] += row[i];
        }
        for (std::uint32_t i = 0; i < n; ++i)
            if (sums[i] >= least)
                hit(from + i);
    }
}

}  // namespace zelk
