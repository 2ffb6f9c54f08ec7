// The test row of the weight-pattern expansion (zelk_expantionbyweightpatternfilterengine.h):
// the columns x of a window row whose sum of cells[k][x] over the pattern's count cells reaches
// goal (threshold x 255, compared in double), reported in ascending order.
//
// window_hits_each sums each column on its own, four cells at a time. window_hits gives the
// same columns from sums of a stretch of 256 columns at once, one cell row after the other,
// then compared as integers: goal is a whole number, and a sum of 8-bit samples is exact in
// double, so sum >= goal either way. Up to 257 cells (no sum past 65535) the sums are 16-bit
// lanes of vectors, 16 columns per SSE2 step or 32 per AVX2 step where the processor has it, and
// a group of columns none of which reaches the goal is passed over at once; the last step of a
// stretch ends at its end, overlapping the step before (the columns already tested left out of
// its mask). More cells take 32-bit sums, and patterns whose sums could leave 32 bits the first
// row.
#pragma once

#include <algorithm>
#include <cstdint>

#include "zelk_cpufeatures.h"

#if defined(__SSE2__)
#include <immintrin.h>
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

// hit(x + j) for every bit j of mask, in ascending order.
template <class Hit> inline void report(std::uint32_t mask, std::uint32_t x, const Hit& hit)
{
    for (; mask != 0; mask &= mask - 1)
        hit(x + static_cast<std::uint32_t>(__builtin_ctz(mask)));
}

// The mask of the columns from x on, of n lanes, that remain once those before done are left
// out: the last step of a stretch ends at the stretch's end and overlaps the step before it.
inline std::uint32_t from_column(std::uint32_t mask, std::uint32_t x, std::uint32_t done)
{
    return done > x ? mask & (~std::uint32_t{0} << (done - x)) : mask;
}

#if defined(__SSE2__)

// Bit j set where the sum of column x + j reaches least (bound = least in every 16-bit lane),
// sixteen columns.
inline std::uint32_t reached_16(const unsigned char* const* cells, std::uint32_t count,
                                std::uint32_t x, __m128i bound)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = zero, hi = zero;
    for (std::uint32_t k = 0; k < count; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells[k] + x));
        lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(v, zero));
        hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(v, zero));
    }
    // sum >= least exactly where least - sum saturates to 0.
    const __m128i reached = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_subs_epu16(bound, lo), zero),
                                            _mm_cmpeq_epi16(_mm_subs_epu16(bound, hi), zero));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(reached));
}

// The same for thirty-two columns (AVX2).
__attribute__((target("avx2"))) inline std::uint32_t
reached_32(const unsigned char* const* cells, std::uint32_t count, std::uint32_t x, __m256i bound)
{
    const __m256i zero = _mm256_setzero_si256();
    __m256i lo = zero, hi = zero;
    for (std::uint32_t k = 0; k < count; ++k) {
        const unsigned char* p = cells[k] + x;
        lo = _mm256_add_epi16(
            lo, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
        hi = _mm256_add_epi16(
            hi, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16))));
    }
    // The packing works within 128-bit halves: columns 0-7, 16-23, 8-15, 24-31, put in order.
    const __m256i reached =
        _mm256_packs_epi16(_mm256_cmpeq_epi16(_mm256_subs_epu16(bound, lo), zero),
                           _mm256_cmpeq_epi16(_mm256_subs_epu16(bound, hi), zero));
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_permute4x64_epi64(reached, 0xD8)));
}

// Columns [from, from + n) of at least 32, thirty-two per step, the last step ending at the
// stretch's end.
template <class Hit>
__attribute__((target("avx2"))) void hits_32(const unsigned char* const* cells, std::uint32_t count,
                                             std::uint32_t from, std::uint32_t n,
                                             std::uint32_t least, const Hit& hit)
{
    const __m256i bound = _mm256_set1_epi16(static_cast<short>(least));
    const std::uint32_t end = from + n;
    std::uint32_t x = from;
    for (; end - x >= 32; x += 32)
        report(reached_32(cells, count, x, bound), x, hit);
    if (x < end)
        report(from_column(reached_32(cells, count, end - 32, bound), end - 32, x), end - 32, hit);
}

#endif

// Columns [from, from + n) whose sum reaches least, for at most 257 cells. The last step ends at
// from + n and may read columns before from (every column of the row before from + n is read).
template <class Hit>
void hits_16(const unsigned char* const* cells, std::uint32_t count, std::uint32_t from,
             std::uint32_t n, std::uint32_t least, const Hit& hit)
{
    const std::uint32_t end = from + n;
    std::uint32_t x = from;
#if defined(__SSE2__)
    if (end >= 32 && cpu_features().avx2) {
        hits_32(cells, count, from, n, least, hit);
        return;
    }
    const __m128i bound = _mm_set1_epi16(static_cast<short>(least));
    for (; end - x >= 16; x += 16)
        report(reached_16(cells, count, x, bound), x, hit);
    if (x < end && end >= 16) {
        report(from_column(reached_16(cells, count, end - 16, bound), end - 16, x), end - 16, hit);
        return;
    }
#endif
    for (; x < end; ++x) {
        std::uint32_t sum = 0;
        for (std::uint32_t k = 0; k < count; ++k)
            sum += cells[k][x];
        if (sum >= least)
            hit(x);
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
