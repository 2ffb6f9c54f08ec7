// How a pixel operator combines one base sample b with one operand sample o, per operator tag
// and sample type, and which base headers an engine of that tag and type takes.
//
// Integer results saturate at the type's limits; sums, differences and products are formed
// exactly in 64 bits. Float results are formed in double and cut to
// plus or minus the largest float (NaN stays NaN). Double results that are infinite become
// the largest double of their sign; a NaN result becomes the negative largest double.
// MultiplyWithNormalization divides the product by the type's largest value, truncating. The
// masked overwrite works on the bit patterns: (m AND o) OR (NOT m AND b).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "zelk_header.h"
#include "zelk_pixeloperator.h"

namespace zelk {

namespace oppixels {

using P = ZELK_PixelOperator;

// The tags the pixel engines compute.
template <class Op>
inline constexpr bool is_pixel_tag =
    P::is<Op, P::Add> || P::is<Op, P::Sub> || P::is<Op, P::Multiply> ||
    P::is<Op, P::MultiplyWithNormalization> || P::is<Op, P::Or> || P::is<Op, P::Overwrite>;

template <class T> T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

template <class T> void store(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof(T));
}

// Integer saturation of a wide result into T.
template <class T, class Wide> T saturate(Wide v)
{
    constexpr Wide hi = static_cast<Wide>(std::numeric_limits<T>::max());
    constexpr Wide lo = static_cast<Wide>(std::numeric_limits<T>::min());
    return static_cast<T>(v > hi ? hi : v < lo ? lo : v);
}

// Results are formed in 64 bits (unsigned for unsigned int, else signed), where every sum,
// difference and product of two samples is exact; 8- and 16-bit ones equal their 32-bit forms.
template <class T>
using Wide = std::conditional_t<std::is_same_v<T, unsigned int>, std::uint64_t, std::int64_t>;

template <class Op, class T> T arithmetic_integer(T b, T o)
{
    const Wide<T> wb = b;
    const Wide<T> wo = o;
    if constexpr (P::is<Op, P::Add>) {
        return saturate<T>(wb + wo);
    } else if constexpr (P::is<Op, P::Sub>) {
        if constexpr (std::is_unsigned_v<Wide<T>>)
            return wb < wo ? T{0} : static_cast<T>(wb - wo);
        else
            return saturate<T>(wb - wo);
    } else {
        return saturate<T>(wb * wo);
    }
}

template <class Op> float arithmetic_float(float b, float o)
{
    const double db = b;
    const double dob = o;
    double v = 0.0;
    if constexpr (P::is<Op, P::Add>)
        v = db + dob;
    else if constexpr (P::is<Op, P::Sub>)
        v = db - dob;
    else
        v = db * dob;
    constexpr double largest = std::numeric_limits<float>::max();
    if (v > largest)
        return std::numeric_limits<float>::max();
    if (v < -largest)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(v);
}

template <class Op> double arithmetic_double(double b, double o)
{
    constexpr double largest = std::numeric_limits<double>::max();
    double v = 0.0;
    if constexpr (P::is<Op, P::Add>)
        v = b + o;
    else if constexpr (P::is<Op, P::Sub>)
        v = b - o;
    else
        v = b * o;
    if (std::isfinite(v))
        return v;
    // An infinite result keeps its sign (inf + (-1) is +inf, so the largest double); NaN gives
    // the negative largest.
    return v > 0.0 ? largest : -largest;
}

// One base sample combined with one operand sample.
template <class Op, class T> T combine(T b, T o)
{
    if constexpr (P::is<Op, P::Overwrite>) {
        return o;
    } else if constexpr (P::is<Op, P::Or>) {
        static_assert(std::is_unsigned_v<T>);
        return static_cast<T>(b | o);
    } else if constexpr (P::is<Op, P::MultiplyWithNormalization>) {
        static_assert(std::is_unsigned_v<T>);
        constexpr std::uint64_t largest = std::numeric_limits<T>::max();
        return static_cast<T>(std::uint64_t{b} * o / largest);
    } else if constexpr (std::is_same_v<T, float>) {
        return arithmetic_float<Op>(b, o);
    } else if constexpr (std::is_same_v<T, double>) {
        return arithmetic_double<Op>(b, o);
    } else {
        return arithmetic_integer<Op, T>(b, o);
    }
}

// The unsigned integer of T's width, for bit patterns.
template <class T>
using Bits = std::conditional_t<
    sizeof(T) == 1, std::uint8_t,
    std::conditional_t<sizeof(T) == 2, std::uint16_t,
                       std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

}  // namespace oppixels

// Whether an engine of tag Op and sample type T takes a base of this header: its bits must be
// those of T; MultiplyWithNormalization and the logical tags also need u_integer data of 8 or
// 16 bits (logical) or 8, 16 or 32 bits (MultiplyWithNormalization).
template <class Op, class T> bool check_oppixels_header(const ZELK_Header& header)
{
    if (header.bits_per_sample != 8 * sizeof(T))
        return false;
    if constexpr (ZELK_PixelOperator::is<Op, ZELK_PixelOperator::MultiplyWithNormalization>)
        return header.data_type() == ZELK_DataType::u_integer && header.bits_per_sample <= 32;
    else if constexpr (ZELK_PixelOperator::is_logical<Op>)
        return header.data_type() == ZELK_DataType::u_integer && header.bits_per_sample <= 16;
    else
        return true;
}

// The same for the 1-bit engines: Overwrite takes any channel count, Or one channel.
template <class Op> bool check_oppixels_header_1bit(const ZELK_Header& header)
{
    if (header.bits_per_sample != 1)
        return false;
    if constexpr (ZELK_PixelOperator::is<Op, ZELK_PixelOperator::Overwrite>)
        return true;
    else if constexpr (ZELK_PixelOperator::is<Op, ZELK_PixelOperator::Or>)
        return header.channels == 1;
    else
        return false;
}

}  // namespace zelk
