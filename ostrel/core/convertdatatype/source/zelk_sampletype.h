// The sample types of multi-bit images, the one rule that picks a type from a (data type, bits)
// pair, and how samples are read, stored and written.
//
// Sample type of a pair (every conversion front end picks its engine template by it):
//   8 bits:  u_integer unsigned char,  any other type char
//   16 bits: u_integer unsigned short, any other type short
//   32 bits: u_integer unsigned int, s_integer int, any other type float
//   any other count of bits: double
// ZELK_SampleTypes lists the eight in the order of sample_type_index; the dispatch and the tests
// walk the same list.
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
#include <tuple>
#include <type_traits>
#include <utility>

#include "zelk_datatype.h"
#include "zelk_numeric.h"

namespace zelk {

using ZELK_SampleTypes =
    std::tuple<unsigned char, char, unsigned short, short, unsigned int, int, float, double>;

template <class T> struct ZELK_TypeTag {
    using type = T;
};

// The position in ZELK_SampleTypes of the sample type of (type, bits); a null type counts as
// "any other type".
inline std::size_t sample_type_index(const ZELK_DataType* type, std::uint16_t bits)
{
    const bool u = type == ZELK_DataType::u_integer;
    switch (bits) {
    case 8:
        return u ? 0 : 1;
    case 16:
        return u ? 2 : 3;
    case 32:
        return u ? 4 : type == ZELK_DataType::s_integer ? 5 : 6;
    default:
        return 7;
    }
}

// f(ZELK_TypeTag<T>{}) for T the index-th type of Types (the last one for any greater index).
template <class Types, std::size_t I = 0, class F>
decltype(auto) visit_type(std::size_t index, F&& f)
{
    using T = std::tuple_element_t<I, Types>;
    if constexpr (I + 1 == std::tuple_size_v<Types>) {
        return f(ZELK_TypeTag<T>{});
    } else {
        if (index == I)
            return f(ZELK_TypeTag<T>{});
        return visit_type<Types, I + 1>(index, std::forward<F>(f));
    }
}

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
