// Rounding, saturation and clamping of doubles, the tolerance test and the integer power.
//
// Every sample conversion of the library goes through these functions, so their rules decide
// pixel values and are fixed exactly:
//   - round_half_away(x): truncate(x + 0.5) for x >= 0, truncate(x - 0.5) below; it is not the
//     runtime's round (0.49999999999999994 + 0.5 is 1.0 in double, so that value gives 1).
//   - round_half_up(x): truncate(x + 0.5) through a signed 64-bit conversion, low 32 bits kept.
//   - saturate_cast<T>: the bounds first (the upper bound is given before the lower one), then
//     round_half_up for unsigned T and round_half_away for signed T.
// A truncation whose result does not fit its integer (NaN, infinities, huge values) gives the
// smallest value of that integer, the "integer indefinite" of the x86 conversion instructions,
// on every build. So a NaN sample stores 0 in 8-, 16- and unsigned 32-bit destinations (the low
// bits of that value) and -2147483648 in a signed 32-bit one.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace zelk {

// The absolute tolerance of every "is 0, 1, whole or equal" test on doubles (2^-52).
inline constexpr double DOUBLE_TOLERANCE = 2.220446049250313e-16;

// Whether truncate(x) toward zero fits a signed 32-bit value (false for NaN).
inline bool truncates_to_int32(double x)
{
    return x > -2147483649.0 && x < 2147483648.0;
}

// truncate(x) toward zero as a signed 32-bit value; INT32_MIN when it does not fit.
inline std::int32_t truncate_to_int32(double x)
{
    if (!truncates_to_int32(x)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(x);
}

// truncate(x) toward zero as a signed 64-bit value; INT64_MIN when it does not fit.
inline std::int64_t truncate_to_int64(double x)
{
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(x);
}

inline int round_half_away(double x)
{
    return x >= 0.0 ? truncate_to_int32(x + 0.5) : truncate_to_int32(x - 0.5);
}

inline unsigned int round_half_up(double x)
{
    return static_cast<unsigned int>(static_cast<std::uint64_t>(truncate_to_int64(x + 0.5)));
}

namespace numeric_detail {

template <typename T>
inline constexpr bool is_saturated_unsigned =
    std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short> ||
    std::is_same_v<T, unsigned int>;

template <typename T>
inline constexpr bool is_saturated_signed =
    std::is_same_v<T, char> || std::is_same_v<T, short> || std::is_same_v<T, int>;

}  // namespace numeric_detail

static_assert(std::is_signed_v<char>, "the library's char samples are signed");

// Bounded form: min when x < min, max when x > max, else x rounded to T.
template <typename T>
requires numeric_detail::is_saturated_unsigned<T> || numeric_detail::is_saturated_signed<T>
inline T saturate_cast(double x, T max, T min)
{
    if (x < static_cast<double>(min)) {
        return min;
    }
    if (x > static_cast<double>(max)) {
        return max;
    }
    if constexpr (numeric_detail::is_saturated_unsigned<T>) {
        return static_cast<T>(round_half_up(x));
    } else {
        return static_cast<T>(round_half_away(x));
    }
}

// The two unbounded forms saturate to the full range of their unsigned type.
template <typename T>
requires std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short>
inline T saturate_cast(double x)
{
    return saturate_cast<T>(x, std::numeric_limits<T>::max(), T{0});
}

inline double clamp(double x, double max, double min)
{
    if (x < min) {
        return min;
    }
    if (x > max) {
        return max;
    }
    return x;
}

// Float bounds: compared as doubles, the result rounded to the nearest float (NaN stays NaN).
inline float clamp(double x, float max, float min)
{
    if (x < static_cast<double>(min)) {
        return min;
    }
    if (x > static_cast<double>(max)) {
        return max;
    }
    return static_cast<float>(x);
}

// False when either value is NaN.
inline bool is_near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

// a + b, or the int64 bound on the side the exact sum lies when it does not fit.
inline std::int64_t saturating_add(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

// 1 multiplied count times by base, wrapping in 32 bits.
inline int int_power(int base, unsigned int count)
{
    std::uint32_t result = 1;
    for (unsigned int i = 0; i < count; ++i) {
        result *= static_cast<std::uint32_t>(base);
    }
    return static_cast<int>(result);
}

}  // namespace zelk
