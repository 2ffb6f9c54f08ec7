// The window test of the expand and shrink rows in vectors: for output pixels [0, count),
// whether the window of each pixel (ring columns x .. x + width - 1 of the window's rows) holds
// a pixel that equals the target (expand) or differs from it (shrink). Each ring column's
// answer over the rows is formed once, then the answers of width neighbouring columns are
// ORed, sixteen pixels per SSE2 step, in stretches of 256 pixels: about (height + width) / 16
// vector steps per pixel in place of up to width x height tests. A stretch of at least sixteen
// ends with a step that overlaps the one before (each answer and output depends on the rows and
// the window alone, so what it writes again is the same; the output is not one of the rows). The
// same answers as testing every pixel of every window; windows wider than 64 columns are left to
// the rows' own tests.
#pragma once

#include <algorithm>
#include <cstdint>

#include "zelk_kernelattr.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zelk {

namespace window_hits {

inline constexpr std::uint32_t STRETCH = 256;
inline constexpr std::uint32_t WIDEST = 64;

// What a pixel must be to count: equal to the target, or different from it.
enum class Match { equal, other };

template <Match M> inline bool matches(unsigned char v, unsigned char target)
{
    return M == Match::equal ? v == target : v != target;
}

// step(at) for at = 0, 16, ... while whole steps of sixteen last, then once more ending at n; the
// number of pixels the steps cover (n, or 0 below sixteen).
template <class Step> std::uint32_t steps_of_16(std::uint32_t n, const Step& step)
{
    if (n < 16)
        return 0;
    std::uint32_t at = 0;
    for (; n - at >= 16; at += 16)
        step(at);
    if (at < n)
        step(n - 16);
    return n;
}

// column[c] = 0xFF where ring column from + c matches in any of the rows, else 0, for c < n.
template <Match M>
void column_answers(const unsigned char* const* rows, std::uint32_t height, std::uint32_t from,
                    std::uint32_t n, unsigned char target, unsigned char* column)
{
    std::uint32_t c = 0;
#if defined(__SSE2__)
    const __m128i t = _mm_set1_epi8(static_cast<char>(target));
    const __m128i ones = _mm_set1_epi8(-1);
    const auto step = [&](std::uint32_t at) {
        __m128i any = _mm_setzero_si128();
        for (std::uint32_t r = 0; r < height; ++r) {
            const __m128i v =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r] + from + at));
            __m128i m = _mm_cmpeq_epi8(v, t);
            if (M == Match::other)
                m = _mm_xor_si128(m, ones);
            any = _mm_or_si128(any, m);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(column + at), any);
    };
    c = steps_of_16(n, step);
#endif
    for (; c < n; ++c) {
        unsigned char any = 0;
        for (std::uint32_t r = 0; r < height; ++r)
            any |= matches<M>(rows[r][from + c], target) ? 0xFF : 0;
        column[c] = any;
    }
}

// hits[j] = OR of column[j .. j + width - 1], for j < n.
inline void window_or(const unsigned char* column, std::uint32_t width, std::uint32_t n,
                      unsigned char* hits)
{
    std::uint32_t j = 0;
#if defined(__SSE2__)
    const auto step = [&](std::uint32_t at) {
        __m128i any = _mm_setzero_si128();
        for (std::uint32_t i = 0; i < width; ++i)
            any = _mm_or_si128(any,
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + at + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(hits + at), any);
    };
    j = steps_of_16(n, step);
#endif
    for (; j < n; ++j) {
        unsigned char any = 0;
        for (std::uint32_t i = 0; i < width; ++i)
            any |= column[j + i];
        hits[j] = any;
    }
}

// out[j] = fill where hits[j] (and, with only_target, in[j] is the target), else in[j].
inline void fill_hits(const unsigned char* hits, std::uint32_t n, const unsigned char* in,
                      unsigned char fill, bool only_target, unsigned char target,
                      unsigned char* out)
{
    std::uint32_t j = 0;
#if defined(__SSE2__)
    const __m128i f = _mm_set1_epi8(static_cast<char>(fill));
    const __m128i t = _mm_set1_epi8(static_cast<char>(target));
    const auto step = [&](std::uint32_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
        __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hits + at));
        if (only_target)
            h = _mm_and_si128(h, _mm_cmpeq_epi8(v, t));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at),
                         _mm_or_si128(_mm_and_si128(h, f), _mm_andnot_si128(h, v)));
    };
    j = steps_of_16(n, step);
#endif
    for (; j < n; ++j)
        out[j] = hits[j] != 0 && (!only_target || in[j] == target) ? fill : in[j];
}

}  // namespace window_hits

// One output line by the vector test: out[x] = fill where the window of pixel x holds a match
// (for Match::other, and the window's centre pixel is the target), else the centre pixel; rows
// are the window's ring rows, image pixel x at byte anchor x + x of the anchor row. False, with
// nothing written, for a window wider than the test takes.
template <window_hits::Match M>
bool fill_by_window_hits(const unsigned char* const* rows, const ZELK_KernelAttr& window,
                         std::uint32_t count, unsigned char target, unsigned char fill,
                         unsigned char* out)
{
    using namespace window_hits;
    if (window.width > WIDEST)
        return false;
    const unsigned char* centre = rows[window.anchor_y] + window.anchor_x;
    unsigned char column[STRETCH + WIDEST - 1];
    unsigned char hits[STRETCH];
    for (std::uint32_t first = 0; first < count; first += STRETCH) {
        const std::uint32_t n = std::min(STRETCH, count - first);
        column_answers<M>(rows, window.height, first, n + window.width - 1, target, column);
        window_or(column, window.width, n, hits);
        fill_hits(hits, n, centre + first, fill, M == Match::other, target, out + first);
    }
    return true;
}

}  // namespace zelk
