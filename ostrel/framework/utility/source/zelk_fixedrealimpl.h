// Signed fixed point with a 32-bit raw value: ZELK_FixedRealImpl<int, 12> holds 12 fraction
// bits, so raw 4096 is 1.0 (Q12). It is the element type of fixed-point matrices, kernels and
// vectors and the weight type of the fixed-point scalers.
//
// - From a double x: raw = truncate((x + 2^-13) x 4096) for x > 0, truncate((x - 2^-13) x 4096)
//   otherwise, which rounds half away from zero (a raw value that does not fit gives INT32_MIN,
//   as every truncation of the library does).
// - Sums, differences and products with an integer sample work on the raw value and wrap in 32
//   bits (raw x sample is the product of a sample with a coefficient).
// - The product of two fixed-point numbers is floor(a x b / 4096) of the raw values, taken in
//   32 bits (the low 32 bits of the exact quotient).
// - rounded() gives the nearest integer as (raw + 2048) >> 12, halves upward.
#pragma once

#include <compare>
#include <cstdint>
#include <type_traits>

#include "zelk_numeric.h"

namespace zelk {

template <typename I, int FractionBits> class ZELK_FixedRealImpl {
    static_assert(std::is_same_v<I, int>, "the raw value is a signed 32-bit integer");
    static_assert(FractionBits > 0 && FractionBits < 31);

public:
    static constexpr int FRACTION_BITS = FractionBits;
    static constexpr I ONE_RAW = I{1} << FractionBits;

    constexpr ZELK_FixedRealImpl() = default;

    explicit ZELK_FixedRealImpl(double x) : raw_(from_double(x)) {}

    static constexpr ZELK_FixedRealImpl from_raw(I raw)
    {
        ZELK_FixedRealImpl value;
        value.raw_ = raw;
        return value;
    }

    constexpr I raw() const { return raw_; }

    // Nearest integer, halves upward: (raw + 2048) >> 12 for 12 fraction bits.
    constexpr I rounded() const
    {
        return static_cast<I>((std::int64_t{raw_} + (ONE_RAW >> 1)) >> FractionBits);
    }

    constexpr ZELK_FixedRealImpl& operator+=(ZELK_FixedRealImpl other)
    {
        raw_ = wrap(static_cast<std::uint32_t>(raw_) + static_cast<std::uint32_t>(other.raw_));
        return *this;
    }

    constexpr ZELK_FixedRealImpl& operator-=(ZELK_FixedRealImpl other)
    {
        raw_ = wrap(static_cast<std::uint32_t>(raw_) - static_cast<std::uint32_t>(other.raw_));
        return *this;
    }

    friend constexpr ZELK_FixedRealImpl operator+(ZELK_FixedRealImpl a, ZELK_FixedRealImpl b)
    {
        return a += b;
    }

    friend constexpr ZELK_FixedRealImpl operator-(ZELK_FixedRealImpl a, ZELK_FixedRealImpl b)
    {
        return a -= b;
    }

    friend constexpr ZELK_FixedRealImpl operator-(ZELK_FixedRealImpl a)
    {
        return from_raw(wrap(0u - static_cast<std::uint32_t>(a.raw_)));
    }

    friend constexpr ZELK_FixedRealImpl operator*(ZELK_FixedRealImpl a, ZELK_FixedRealImpl b)
    {
        // |a|, |b| <= 2^31, so the exact product fits in 63 bits; >> is the floor.
        const std::int64_t product = std::int64_t{a.raw_} * std::int64_t{b.raw_};
        return from_raw(wrap(static_cast<std::uint32_t>(product >> FractionBits)));
    }

    friend constexpr ZELK_FixedRealImpl operator*(ZELK_FixedRealImpl a, I sample)
    {
        return from_raw(
            wrap(static_cast<std::uint32_t>(a.raw_) * static_cast<std::uint32_t>(sample)));
    }

    friend constexpr ZELK_FixedRealImpl operator*(I sample, ZELK_FixedRealImpl a)
    {
        return a * sample;
    }

    friend constexpr bool operator==(ZELK_FixedRealImpl, ZELK_FixedRealImpl) = default;
    friend constexpr auto operator<=>(ZELK_FixedRealImpl, ZELK_FixedRealImpl) = default;

private:
    static constexpr I wrap(std::uint32_t bits) { return static_cast<I>(bits); }

    static I from_double(double x)
    {
        constexpr double half_step = 1.0 / static_cast<double>(ONE_RAW << 1);  // 2^-13
        constexpr double scale = static_cast<double>(ONE_RAW);
        return x > 0.0 ? truncate_to_int32((x + half_step) * scale)
                       : truncate_to_int32((x - half_step) * scale);
    }

    I raw_ = 0;
};

}  // namespace zelk
