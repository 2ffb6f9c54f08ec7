// The library's sample types: each pair of data type and bits per sample that has a C++ type
// for one sample, and the visitor that turns a header's pair into that type.
//
//   u_integer 8 -> unsigned char    s_integer 8 -> char     (char is signed in this library)
//   u_integer 16 -> unsigned short  s_integer 16 -> short
//   u_integer 32 -> unsigned int    s_integer 32 -> int     floating 32 -> float
//                                                           floating 64 -> double
// Any other pair (1 to 4 bits, unknown data types) is ZELK_SampleCode::none.
// sample_code_by_width is the lenient rule of families that read every data type at a width,
// unsigned_or_floating_code that of families of unsigned integer and floating samples.
//
// A family lists the types its engines serve and dispatches once:
//
//   return visit_sample_type<ZELK_SampleTypeList<unsigned char, char>>(
//       sample_code_of(*header),
//       [&](auto sample) { return make<typename decltype(sample)::type>(...); },
//       [&]() -> ZELK_Engine* { report(...); return nullptr; });
//
// visit is called with a ZELK_SampleTag<T> for the listed type T of the code; otherwise() when
// the code is none or not listed. Both answer the same type.
#pragma once

#include <cstdint>

#include "zelk_datatype.h"
#include "zelk_header.h"

namespace zelk {

enum class ZELK_SampleCode { none, u8, s8, u16, s16, u32, s32, f32, f64 };

template <class T> struct ZELK_SampleTag {
    using type = T;
};

template <class... T> struct ZELK_SampleTypeList {
};

using ZELK_AllSampleTypes = ZELK_SampleTypeList<unsigned char, char, unsigned short, short,
                                                unsigned int, int, float, double>;

// The code of a C++ sample type.
template <class T> constexpr ZELK_SampleCode sample_code = ZELK_SampleCode::none;
template <> inline constexpr ZELK_SampleCode sample_code<unsigned char> = ZELK_SampleCode::u8;
template <> inline constexpr ZELK_SampleCode sample_code<char> = ZELK_SampleCode::s8;
template <> inline constexpr ZELK_SampleCode sample_code<unsigned short> = ZELK_SampleCode::u16;
template <> inline constexpr ZELK_SampleCode sample_code<short> = ZELK_SampleCode::s16;
template <> inline constexpr ZELK_SampleCode sample_code<unsigned int> = ZELK_SampleCode::u32;
template <> inline constexpr ZELK_SampleCode sample_code<int> = ZELK_SampleCode::s32;
template <> inline constexpr ZELK_SampleCode sample_code<float> = ZELK_SampleCode::f32;
template <> inline constexpr ZELK_SampleCode sample_code<double> = ZELK_SampleCode::f64;

inline ZELK_SampleCode sample_code_of(const ZELK_DataType* type, std::uint16_t bits)
{
    if (type == ZELK_DataType::u_integer)
        return bits == 8    ? ZELK_SampleCode::u8
               : bits == 16 ? ZELK_SampleCode::u16
               : bits == 32 ? ZELK_SampleCode::u32
                            : ZELK_SampleCode::none;
    if (type == ZELK_DataType::s_integer)
        return bits == 8    ? ZELK_SampleCode::s8
               : bits == 16 ? ZELK_SampleCode::s16
               : bits == 32 ? ZELK_SampleCode::s32
                            : ZELK_SampleCode::none;
    if (type == ZELK_DataType::floating)
        return bits == 32   ? ZELK_SampleCode::f32
               : bits == 64 ? ZELK_SampleCode::f64
                            : ZELK_SampleCode::none;
    return ZELK_SampleCode::none;
}

inline ZELK_SampleCode sample_code_of(const ZELK_Header& header)
{
    return sample_code_of(header.data_type(), header.bits_per_sample);
}

// The unsigned type of a sample's width, for engines that move samples without reading them.
inline ZELK_SampleCode unsigned_sample_code(std::uint16_t bits)
{
    return sample_code_of(ZELK_DataType::u_integer, bits);
}

// The lenient rule of the families that take any data type at a width: 8 and 16 bits give the
// unsigned type for u_integer and the signed one for any other type (a null type included),
// 32 bits unsigned int, int (s_integer) or float (any other type), any other count of bits
// double. Never none.
inline ZELK_SampleCode sample_code_by_width(const ZELK_DataType* type, std::uint16_t bits)
{
    const bool u = type == ZELK_DataType::u_integer;
    switch (bits) {
    case 8:
        return u ? ZELK_SampleCode::u8 : ZELK_SampleCode::s8;
    case 16:
        return u ? ZELK_SampleCode::u16 : ZELK_SampleCode::s16;
    case 32:
        return u                                  ? ZELK_SampleCode::u32
               : type == ZELK_DataType::s_integer ? ZELK_SampleCode::s32
                                                  : ZELK_SampleCode::f32;
    default:
        return ZELK_SampleCode::f64;
    }
}

namespace detail {

template <class... T, class Visit, class Otherwise>
auto visit_listed(ZELK_SampleTypeList<T...>, ZELK_SampleCode code, Visit& visit,
                  Otherwise& otherwise) -> decltype(otherwise())
{
    static_assert(((sample_code<T> != ZELK_SampleCode::none) && ...),
                  "every listed type is a sample type");
    decltype(otherwise()) result{};
    const bool found =
        ((code == sample_code<T> && ((result = visit(ZELK_SampleTag<T>{})), true)) || ...);
    return found ? result : otherwise();
}

}  // namespace detail

template <class Listed, class Visit, class Otherwise>
auto visit_sample_type(ZELK_SampleCode code, Visit&& visit, Otherwise&& otherwise)
    -> decltype(otherwise())
{
    return detail::visit_listed(Listed{}, code, visit, otherwise);
}

// The rule of the families that serve unsigned 8- and 16-bit and float and double samples and
// leave the width to their engines' checks (the convolution, the colour matrix): u_integer data
// is u8 at 8 bits and u16 at any other width, floating data f32 at 32 bits and f64 at any other,
// any other data type none.
inline ZELK_SampleCode unsigned_or_floating_code(const ZELK_DataType* type, std::uint16_t bits)
{
    if (type == ZELK_DataType::u_integer)
        return bits == 8 ? ZELK_SampleCode::u8 : ZELK_SampleCode::u16;
    if (type == ZELK_DataType::floating)
        return bits == 32 ? ZELK_SampleCode::f32 : ZELK_SampleCode::f64;
    return ZELK_SampleCode::none;
}

// f(ZELK_SampleTag<T>{}) for T of sample_code_by_width(type, bits). Every code of the rule is
// listed; the fallback is the rule's own for any other width, double.
template <class F>
decltype(auto) visit_sample_by_width(const ZELK_DataType* type, std::uint16_t bits, F&& f)
{
    return visit_sample_type<ZELK_AllSampleTypes>(sample_code_by_width(type, bits), f,
                                                  [&] { return f(ZELK_SampleTag<double>{}); });
}

}  // namespace zelk
