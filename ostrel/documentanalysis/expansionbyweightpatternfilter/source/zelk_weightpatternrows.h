// The test row of the weight-pattern expansion (zelk_expantionbyweightpatternfilterengine.h):
// the columns x of a window row whose sum of cells[k][x] over the pattern's count cells reaches
// goal (threshold x 255, compared in double), reported in ascending order.
//
// window_hits_each sums each column on its own, four cells at a time. window_hits gives the
// same columns from sums of a stretch of 256 columns at once, one cell row after the other,
// then compared as integers: goal is a whole number, and a sum of 8-bit samples is exact in
// double, so sum >= goal either way. Up to 257 cells (no sum past 65535) the sums are 16-bit
// lanes of SSE2 vectors, and a group of 16 columns none of which reaches the goal is passed
// over at once; more cells take 32-bit sums, and patterns whose sums could leave 32 bits the
// first row.
#pragma once

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace weight_pattern {

// Columns [from, from + n) whose sum reaches least, for at most 257 cells.
template <class Hit>
void hits_16(const unsigned char* const* cells, std::uint32_t count, std::uint32_t from,
             std::uint32_t n, std::uint32_t least, const Hit& hit)
{
    std::uint32_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i bound = _mm_set1_epi16(static_cast<short>(least));
    for (; n - i >= 16; i += 16) {
        __m128i lo = zero, hi = zero;
        for (std::uint32_t k = 0; k < count; ++k) {
            const __m128i v =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells[k] + from + i));
            lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(v, zero));
            hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(v, zero));
        }
        // sum >= least exactly where least - sum saturates to 0.
        const __m128i reached = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_subs_epu16(bound, lo), zero),
                                                _mm_cmpeq_epi16(_mm_subs_epu16(bound, hi), zero));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(reached)); mask != 0;
             mask &= mask - 1)
            hit(from + i + static_cast<std::uint32_t>(__builtin_ctz(mask)));
    }
#endif
    for (; i < n; ++i) {
        std::uint32_t sum = 0;
        for (std::uint32_t k = 0; k < count; ++k)
            sum += cells[k][from + i];
        if (sum >= least)
            hit(from + i);
    }
}

}  // namespace weight_pattern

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
    if (count <= 257) {
        for (std::uint32_t from = 0; from < width; from += STRETCH)
            weight_pattern::hits_16(cells, count, from, std::min(STRETCH, width - from), least,
                                    hit);
        return;
    }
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
