// The sample types of multi-bit images, the one rule that picks a type from a (data type, bits)
// pair, and how samples are read, stored and written.
//
// Sample type of a pair (sample_code_by_width; every conversion front end picks its engine
// template by it through visit_sample_by_width):
//   8 bits:  u_integer unsigned char,  any other type char
//   16 bits: u_integer unsigned short, any other type short
//   32 bits: u_integer unsigned int, s_integer int, any other type float
//   any other count of bits: double
// ZELK_SampleTypes lists the eight; the dispatch and the tests walk the same list.
//
// Store rule of a destination type T (store_sample): v below the smallest value of T gives the
// smallest, above the largest the largest (infinities included); integer T then rounds, unsigned
// trunc(v + 0.5), signed half away from zero; float and double are only clamped to plus or
// minus their largest finite value. A NaN passes both comparisons: 0 for the 8-, 16- and
// unsigned 32-bit types, -2147483648 for int, NaN for float and double (zelk_numeric.h).
// Samples move with memcpy, so lines need no alignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "zelk_datatype.h"
#include "zelk_numeric.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

using ZELK_SampleTypes = ZELK_AllSampleTypes;

// The smallest and the largest value of T as the store rule bounds it.
template <class T> constexpr T sample_max()
{
    return std::numeric_limits<T>::max();
}
template <class T> constexpr T sample_min()
{
    if constexpr (std::is_floating_point_v<T>)
        return -std::numeric_limits<T>::max();
    else
        return std::numeric_limits<T>::min();
}

template <class T> T store_sample(double v, T max, T min)
{
    if constexpr (std::is_same_v<T, double>)
        return clamp(v, max, min);
    else if constexpr (std::is_same_v<T, float>)
        return clamp(v, max, min);
    else
        return saturate_cast<T>(v, max, min);
}

template <class T> T store_sample(double v)
{
    return store_sample<T>(v, sample_max<T>(), sample_min<T>());
}

template <class T> T load_sample(const unsigned char* line, std::size_t i)
{
    T x;
    std::memcpy(&x, line + i * sizeof(T), sizeof(T));
    return x;
}

template <class T> void put_sample(unsigned char* line, std::size_t i, T x)
{
    std::memcpy(line + i * sizeof(T), &x, sizeof(T));
}

}  // namespace zelk
