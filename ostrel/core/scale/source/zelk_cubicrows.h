// Per-line work of the cubic-convolution passes, one template over the sample type T (unsigned
// char, unsigned short, char, short) and the weight type W (Q12 or double).
//
//   cubic_limits<T>        largest and smallest output sample, narrowed by significant bits
//   cubic_store<T, W>      a four-tap sum converted to a sample (table below)
//   cubic_pad_line<T>      input line -> padded line, two replicated pixels at each end
//   cubic_width_row<T, W>  one output line of the width pass from the padded line and the taps
//   cubic_height_row<T, W> one output line of the height pass from the ring lines L0..L3
//
// These rows define the results; the engines run the rows of zelk_cubicfastrows.h, which give
// the same bytes.
//
// Width sums are p0 w0 + p1 w1 + p2 w2 + p3 w3 (taps channels samples apart); height sums are
// P1 + w0 (P0 - P1) + w2 (P2 - P1) + w3 (P3 - P1), with P1 scaled by 4096 in Q12. Q12 sums are
// 32-bit integers (wrapping, as the 32-bit products do), double sums left to right.
//
// Sum to sample (unsigned rules when the data is u_integer, signed rules otherwise):
//   Q12, unsigned:    < 0 gives 0, else (sum + 2048) >> 12 capped at the largest value
//   Q12, signed:      0 gives 0, > 0 gives (sum + 2048) >> 12, < 0 gives -((2048 - sum) >> 12),
//                     then clamped to [smallest, largest]
//   double, unsigned: < 0 gives 0, else trunc(sum + 0.5) capped at the largest value
//   double, signed:   trunc(sum + 0.5) for sum >= 0, trunc(sum - 0.5) below, then clamped
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include "zelk_cubickernel.h"
#include "zelk_numeric.h"

namespace zelk {

template <class T> struct ZELK_CubicLimits {
    T largest;
    T smallest;
    bool is_unsigned;  // the input's data type is u_integer
};

// With 0 < significant < bits the largest value is shifted right by bits - significant
// (arithmetically for signed T), and for data that is not u_integer the smallest as well.
template <class T>
ZELK_CubicLimits<T> cubic_limits(unsigned bits, unsigned significant, bool is_unsigned)
{
    ZELK_CubicLimits<T> limits{std::numeric_limits<T>::max(), std::numeric_limits<T>::min(),
                               is_unsigned};
    if (significant != 0 && significant < bits) {
        const unsigned shift = bits - significant;
        limits.largest = static_cast<T>(limits.largest >> shift);
        if (!is_unsigned)
            limits.smallest = static_cast<T>(limits.smallest >> shift);
    }
    return limits;
}

template <class T> T cubic_clamp(std::int64_t v, const ZELK_CubicLimits<T>& limits)
{
    if (v < limits.smallest)
        return limits.smallest;
    if (v > limits.largest)
        return limits.largest;
    return static_cast<T>(v);
}

template <class T, class W> T cubic_store(ZELK_CubicRaw<W> sum, const ZELK_CubicLimits<T>& limits)
{
    if constexpr (std::is_same_v<W, double>) {
        if (limits.is_unsigned) {
            if (sum < 0.0)
                return 0;
            const double v = sum + 0.5;
            if (v >= static_cast<double>(limits.largest))
                return limits.largest;
            return static_cast<T>(truncate_to_int32(v));
        }
        const std::int32_t v =
            sum >= 0.0 ? truncate_to_int32(sum + 0.5) : truncate_to_int32(sum - 0.5);
        return cubic_clamp<T>(v, limits);
    } else {
        if (limits.is_unsigned) {
            if (sum < 0)
                return 0;
            const std::int64_t v = (std::int64_t{sum} + 2048) >> 12;
            return v > limits.largest ? limits.largest : static_cast<T>(v);
        }
        std::int64_t v = 0;
        if (sum > 0)
            v = (std::int64_t{sum} + 2048) >> 12;
        else if (sum < 0)
            v = -((2048 - std::int64_t{sum}) >> 12);
        return cubic_clamp<T>(v, limits);
    }
}

template <class T>
void cubic_pad_line(const T* in, std::uint32_t width, std::uint32_t channels, T* padded)
{
    T* body = padded + 2 * std::size_t{channels};
    for (std::size_t i = 0, count = std::size_t{width} * channels; i < count; ++i)
        body[i] = in[i];
    const T* first = body;
    const T* last = body + (std::size_t{width} - 1) * channels;
    T* after = body + std::size_t{width} * channels;
    for (std::uint32_t c = 0; c < channels; ++c) {
        padded[c] = first[c];
        padded[channels + c] = first[c];
        after[c] = last[c];
        after[channels + c] = last[c];
    }
}

namespace cubic_detail {

// One four-tap width sum of the samples p[0], p[step], p[2 step], p[3 step].
template <class T, class W>
inline ZELK_CubicRaw<W> tap_sum(const T* p, std::size_t step, const ZELK_CubicRaw<W> (&w)[4])
{
    if constexpr (std::is_same_v<W, double>) {
        return static_cast<double>(p[0]) * w[0] + static_cast<double>(p[step]) * w[1] +
               static_cast<double>(p[2 * step]) * w[2] + static_cast<double>(p[3 * step]) * w[3];
    } else {
        const auto m = [](T sample, std::int32_t weight) {
            return static_cast<std::uint32_t>(static_cast<std::int32_t>(sample)) *
                   static_cast<std::uint32_t>(weight);
        };
        return static_cast<std::int32_t>(m(p[0], w[0]) + m(p[step], w[1]) + m(p[2 * step], w[2]) +
                                         m(p[3 * step], w[3]));
    }
}

}  // namespace cubic_detail

// The loops for 1, 3 and 4 channels are unrolled; any other count takes the general loop, with
// the same sums.
template <class T, class W>
void cubic_width_row(const T* padded, const ZELK_CubicTap<W>* taps, std::uint32_t out_width,
                     std::uint32_t channels, const ZELK_CubicLimits<T>& limits, T* out)
{
    using cubic_detail::tap_sum;
    switch (channels) {
    case 1:
        for (std::uint32_t i = 0; i < out_width; ++i)
            out[i] =
                cubic_store<T, W>(tap_sum<T, W>(padded + taps[i].offset, 1, taps[i].w), limits);
        break;
    case 3:
        for (std::uint32_t i = 0; i < out_width; ++i, out += 3) {
            const T* p = padded + taps[i].offset;
            out[0] = cubic_store<T, W>(tap_sum<T, W>(p, 3, taps[i].w), limits);
            out[1] = cubic_store<T, W>(tap_sum<T, W>(p + 1, 3, taps[i].w), limits);
            out[2] = cubic_store<T, W>(tap_sum<T, W>(p + 2, 3, taps[i].w), limits);
        }
        break;
    case 4:
        for (std::uint32_t i = 0; i < out_width; ++i, out += 4) {
            const T* p = padded + taps[i].offset;
            out[0] = cubic_store<T, W>(tap_sum<T, W>(p, 4, taps[i].w), limits);
            out[1] = cubic_store<T, W>(tap_sum<T, W>(p + 1, 4, taps[i].w), limits);
            out[2] = cubic_store<T, W>(tap_sum<T, W>(p + 2, 4, taps[i].w), limits);
            out[3] = cubic_store<T, W>(tap_sum<T, W>(p + 3, 4, taps[i].w), limits);
        }
        break;
    default:
        for (std::uint32_t i = 0; i < out_width; ++i, out += channels) {
            const T* p = padded + taps[i].offset;
            for (std::uint32_t c = 0; c < channels; ++c)
                out[c] = cubic_store<T, W>(tap_sum<T, W>(p + c, channels, taps[i].w), limits);
        }
        break;
    }
}

// count = channels x width samples of each line.
template <class T, class W>
void cubic_height_row(const T* l0, const T* l1, const T* l2, const T* l3, std::uint32_t count,
                      const ZELK_CubicRaw<W> (&w)[4], const ZELK_CubicLimits<T>& limits, T* out)
{
    for (std::uint32_t k = 0; k < count; ++k) {
        if constexpr (std::is_same_v<W, double>) {
            const double p1 = static_cast<double>(l1[k]);
            const double sum = p1 + w[0] * (static_cast<double>(l0[k]) - p1) +
                               w[2] * (static_cast<double>(l2[k]) - p1) +
                               w[3] * (static_cast<double>(l3[k]) - p1);
            out[k] = cubic_store<T, W>(sum, limits);
        } else {
            const std::int32_t p1 = l1[k];
            const auto m = [p1](T sample, std::int32_t weight) {
                return static_cast<std::uint32_t>(weight) *
                       static_cast<std::uint32_t>(std::int32_t{sample} - p1);
            };
            const std::uint32_t sum = static_cast<std::uint32_t>(p1) * 4096u + m(l0[k], w[0]) +
                                      m(l2[k], w[2]) + m(l3[k], w[3]);
            out[k] = cubic_store<T, W>(static_cast<std::int32_t>(sum), limits);
        }
    }
}

}  // namespace zelk
