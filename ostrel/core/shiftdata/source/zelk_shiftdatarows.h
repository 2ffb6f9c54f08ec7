// Row kernels of the bit shifts: n samples of Src become n samples of Dst, each multiplied by
// 2^d (left) or divided by 2^d with rounding to nearest, halves away from zero (right). All
// arithmetic is in 32 bits: a sample is read as a 32-bit value (signed Src stay negative),
// shifted as an unsigned word and stored as Dst.
//
// shift_row_nl keeps the low bits of the result in the width of Dst (values wrap).
// shift_row_wl saturates the exact result to [min, max] of Dst, by line mode:
//   0 1 2  no shift,  3 4 5  left,  6 7 8  right; within each group unsigned Src, signed Src
//   with unsigned Dst, signed Src with signed Dst. A left shift whose 32-bit result would
//   overflow is caught by the guard mask (the top d bits of the word, d + 1 for a signed Dst).
#pragma once

#include <cstdint>
#include <type_traits>

#include "zelk_sampletype.h"

namespace zelk {

struct ZELK_ShiftRow {
    std::uint16_t d = 0;                // shift magnitude
    bool left = true;                   // direction
    std::int32_t negative_addend = 0;   // 2^(d-1) - 1 (right shifts)
    std::uint32_t positive_addend = 0;  // 2^(d-1) (right shifts)
    std::uint16_t mode = 0;             // line mode 0..8 (WL)
    std::uint32_t max = 0;              // destination limits (WL)
    std::int32_t min = 0;
    std::int32_t guard = static_cast<std::int32_t>(0x80000000u);  // left-shift guard (WL)
};

namespace shift_detail {

template <class Src>
using Wide = std::conditional_t<std::is_signed_v<Src>, std::int32_t, std::uint32_t>;

template <class Src> Wide<Src> load_wide(const unsigned char* in, std::uint32_t i)
{
    return static_cast<Wide<Src>>(load_sample<Src>(in, i));
}

// Right shift of a non-negative value rounded to nearest: (x >> d) + bit d - 1 of x.
inline std::uint32_t round_right(std::uint32_t x, std::uint16_t d)
{
    return (x >> d) + ((x >> (d - 1)) & 1u);
}

template <class Src, class Dst, class F>
void each(const unsigned char* in, unsigned char* out, std::uint32_t n, F f)
{
    for (std::uint32_t i = 0; i < n; ++i)
        put_sample<Dst>(out, i, static_cast<Dst>(f(load_wide<Src>(in, i))));
}

}  // namespace shift_detail

template <class Src, class Dst>
void shift_row_nl(const unsigned char* in, unsigned char* out, std::uint32_t n,
                  const ZELK_ShiftRow& p)
{
    using shift_detail::each;
    const std::uint16_t d = p.d;
    if (d == 0) {
        each<Src, Dst>(in, out, n, [](auto x) { return static_cast<std::uint32_t>(x); });
    } else if (p.left) {
        each<Src, Dst>(in, out, n, [d](auto x) { return static_cast<std::uint32_t>(x) << d; });
    } else {
        const std::int32_t addend = p.negative_addend;
        each<Src, Dst>(in, out, n, [d, addend](auto x) -> std::uint32_t {
            if constexpr (std::is_signed_v<Src>) {
                if (x < 0)
                    return static_cast<std::uint32_t>((x + addend) >> d);
            } else {
                static_cast<void>(addend);  // unsigned samples are never negative
            }
            return shift_detail::round_right(static_cast<std::uint32_t>(x), d);
        });
    }
}

template <class Src, class Dst>
void shift_row_wl(const unsigned char* in, unsigned char* out, std::uint32_t n,
                  const ZELK_ShiftRow& p)
{
    using shift_detail::each;
    const std::uint16_t d = p.d;
    const std::uint32_t max = p.max;
    const std::int32_t min = p.min;
    const auto guard = static_cast<std::uint32_t>(p.guard);
    const std::uint32_t up = p.positive_addend;
    const std::int32_t down = p.negative_addend;
    // The unsigned forms of modes 0, 3 and 6, used for every non-negative sample.
    auto none = [max](std::uint32_t x) { return x < max ? x : max; };
    auto left = [=](std::uint32_t x) {
        if ((x & guard) != 0)
            return max;
        const std::uint32_t r = x << d;
        return r < max ? r : max;
    };
    auto right = [=](std::uint32_t x) {
        const std::uint32_t r = shift_detail::round_right(x, d);
        return r < max ? r : max;
    };
    auto right_signed = [=](std::uint32_t x) {
        const std::uint32_t r = (x + up) >> d;
        return r < max ? r : max;
    };
    if constexpr (!std::is_signed_v<Src>) {
        switch (p.mode) {
        case 0:
            return each<Src, Dst>(in, out, n, none);
        case 3:
            return each<Src, Dst>(in, out, n, left);
        default:
            return each<Src, Dst>(in, out, n, right);
        }
    } else {
        auto as_word = [](std::int32_t x) { return static_cast<std::uint32_t>(x); };
        switch (p.mode) {
        case 1:
            return each<Src, Dst>(in, out, n,
                                  [=](std::int32_t x) { return x <= 0 ? 0u : none(as_word(x)); });
        case 2:
            return each<Src, Dst>(in, out, n, [=](std::int32_t x) {
                return x <= 0 ? as_word(x > min ? x : min) : none(as_word(x));
            });
        case 4:
            return each<Src, Dst>(in, out, n,
                                  [=](std::int32_t x) { return x <= 0 ? 0u : left(as_word(x)); });
        case 5:
            return each<Src, Dst>(in, out, n, [=](std::int32_t x) {
                if (x >= 0)
                    return left(as_word(x));
                if ((as_word(x) & guard) != guard)
                    return as_word(min);
                const auto r = static_cast<std::int32_t>(as_word(x) << d);
                return as_word(r > min ? r : min);
            });
        case 7:
            return each<Src, Dst>(
                in, out, n, [=](std::int32_t x) { return x <= 0 ? 0u : right_signed(as_word(x)); });
        default:
            return each<Src, Dst>(in, out, n, [=](std::int32_t x) {
                if (x > 0)
                    return right_signed(as_word(x));
                const std::int32_t r = (x + down) >> d;
                return as_word(r > min ? r : min);
            });
        }
    }
}

}  // namespace zelk
