// The rows of the general data-type conversion engine (zelk_convertdatatype8xnbitsengine_templ.h):
// the scalar row convert_row, which defines the results, and for 8- and 16-bit integer samples
// on both sides (unsigned char, char, unsigned short, short) vector rows that give its bytes
// and leave it whatever they do not cover.
//
//   convert_row_sse2    eight samples per step, two doubles per vector (the i386 and x86-64
//                       baseline)
//   convert_row_avx2    eight samples per step, four doubles per vector, where the processor
//                       has AVX2
//   convert_row_fast    the widest of them the processor allows (cpu_features), then the
//                       scalar row for the samples they leave; the scalar row alone for other
//                       sample types
//
// Why the bytes are the scalar ones: samples convert to double exactly; each lane computes
// sample + offset, sample x scale or sample x scale + offset as the scalar loop chosen by the
// same tests does (separate IEEE multiply and add; the build does not contract); the store
// rule is written with max and min in the order that sends a NaN where the scalar comparisons
// send it (unsigned: max(v, 0) gives 0; signed: a NaN lane is cleared to 0 first), then
// truncate(v + 0.5), or truncate(v + 0.5 with the sign of v) for half away from zero, on
// values already inside the destination's range.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

#include "zelk_numeric.h"
#include "zelk_sampletype.h"

namespace zelk {

// n samples of Src converted into Dst with the bounds max and min.
template <class Src, class Dst>
void convert_row(const unsigned char* in, unsigned char* out, std::uint32_t n, double scale,
                 double offset, Dst max, Dst min)
{
    auto each = [&](auto value) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const double x = static_cast<double>(load_sample<Src>(in, i));
            put_sample<Dst>(out, i, store_sample<Dst>(value(x), max, min));
        }
    };
    if (std::fabs(scale - 1.0) <= DOUBLE_TOLERANCE)
        each([offset](double x) { return x + offset; });
    else if (std::fabs(offset) <= DOUBLE_TOLERANCE)
        each([scale](double x) { return x * scale; });
    else
        each([scale, offset](double x) { return x * scale + offset; });
}

template <class T>
inline constexpr bool is_narrow_integer_sample =
    std::is_same_v<T, unsigned char> || std::is_same_v<T, char> ||
    std::is_same_v<T, unsigned short> || std::is_same_v<T, short>;

// Whether (Src, Dst) has vector rows.
template <class Src, class Dst>
inline constexpr bool has_convert_vector_row =
    is_narrow_integer_sample<Src>&& is_narrow_integer_sample<Dst>;

// The leading samples of the row, as many as whole steps cover (the others are left
// untouched); the number written. src and dst are the sample types' codes; 0 for pairs without
// vector rows and where the build or the processor has no such row.
std::uint32_t convert_row_sse2(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                               unsigned char* out, std::uint32_t n, double scale, double offset);
std::uint32_t convert_row_avx2(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                               unsigned char* out, std::uint32_t n, double scale, double offset);
std::uint32_t convert_row_vector(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                                 unsigned char* out, std::uint32_t n, double scale, double offset);

template <class Src, class Dst>
void convert_row_fast(const unsigned char* in, unsigned char* out, std::uint32_t n, double scale,
                      double offset, Dst max, Dst min)
{
    std::uint32_t done = 0;
    if constexpr (has_convert_vector_row<Src, Dst>)
        done = convert_row_vector(sample_code<Src>, sample_code<Dst>, in, out, n, scale, offset);
    convert_row<Src, Dst>(in + std::size_t{done} * sizeof(Src),
                          out + std::size_t{done} * sizeof(Dst), n - done, scale, offset, max, min);
}

}  // namespace zelk
