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
//   table_row...        the same rows with the formula x scale + offset always, as the table
//                       route fills its table (table_row the scalar one)
//
// Why the bytes are the scalar ones: samples convert to double exactly; each lane computes
// sample + offset, sample x scale or sample x scale + offset as the scalar loop chosen by the
// same tests does (separate IEEE multiply and add; the build does not contract); the store
// rule is written with max and min in the order that sends a NaN where the scalar comparisons
// send it (unsigned: max(v, 0) gives 0; signed: a NaN lane is cleared to 0 first), then
// truncate(v + 0.5), or truncate(v + 0.5 with the sign of v) for half away from zero, on
// values already inside the destination's range.
//
// The fixed-point rows stand in for the table route's lookups where the table is, entry for
// entry, clamp((x m + (x f >> 16) + r) >> s) of the source value x (zelk_convertdatatypefixed.h
// checks every entry before they are used):
//
//   fixed_row           the scalar row, which the vector rows must match (and the row of
//                       builds without them)
//   fixed_row_sse2      eight samples per step, 16 x 16-bit products widened to 32 bits
//   fixed_row_avx2      sixteen samples per step, where the processor has AVX2
//                       (to 8 bits both take 16-bit lanes where fixed_form_on_high_halves)
//   fixed_row_fast      the widest of them the processor allows; the samples after its last
//                       whole step take one more step on a copy, so that an image is computed
//                       by the vector row alone, the row the table was checked with
//
// Every step is integer arithmetic without wrap (by the form's bound) and the saturating packs
// clamp exactly as the scalar row does, so the bytes are the scalar ones.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

using ConvertVectorRow = std::uint32_t (*)(ZELK_SampleCode, ZELK_SampleCode, const unsigned char*,
                                           unsigned char*, std::uint32_t, double, double);

// row (one of the dispatching entries) on the leading samples; the number written, 0 for pairs
// without vector rows.
template <class Src, class Dst>
std::uint32_t vector_part(ConvertVectorRow row, const unsigned char* in, unsigned char* out,
                          std::uint32_t n, double scale, double offset)
{
    if constexpr (has_convert_vector_row<Src, Dst>)
        return row(sample_code<Src>, sample_code<Dst>, in, out, n, scale, offset);
    else
        return 0;
}

template <class Src, class Dst>
void convert_row_fast(const unsigned char* in, unsigned char* out, std::uint32_t n, double scale,
                      double offset, Dst max, Dst min)
{
    const std::uint32_t done = vector_part<Src, Dst>(convert_row_vector, in, out, n, scale, offset);
    convert_row<Src, Dst>(in + std::size_t{done} * sizeof(Src),
                          out + std::size_t{done} * sizeof(Dst), n - done, scale, offset, max, min);
}

// The table route's formula on n samples: v = x scale + offset whatever scale and offset are
// (the table has no loops for scale 1 or offset 0), stored by the rule of Dst. It fills the
// table from a row of all source values in order.
template <class Src, class Dst>
void table_row(const unsigned char* in, unsigned char* out, std::uint32_t n, double scale,
               double offset)
{
    for (std::uint32_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(load_sample<Src>(in, i));
        put_sample<Dst>(out, i, store_sample<Dst>(x * scale + offset));
    }
}

// The leading samples of table_row, as many as whole steps of eight cover; the number written
// (0 as for convert_row_sse2 and convert_row_avx2).
std::uint32_t table_row_sse2(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                             unsigned char* out, std::uint32_t n, double scale, double offset);
std::uint32_t table_row_avx2(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                             unsigned char* out, std::uint32_t n, double scale, double offset);
std::uint32_t table_row_vector(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                               unsigned char* out, std::uint32_t n, double scale, double offset);

template <class Src, class Dst>
void table_row_fast(const unsigned char* in, unsigned char* out, std::uint32_t n, double scale,
                    double offset)
{
    const std::uint32_t done = vector_part<Src, Dst>(table_row_vector, in, out, n, scale, offset);
    table_row<Src, Dst>(in + std::size_t{done} * sizeof(Src), out + std::size_t{done} * sizeof(Dst),
                        n - done, scale, offset);
}

// clamp((x multiplier + (x' fraction >> 16) + addend) >> shift) into the destination type, x the
// source sample and x' its 16 low bits as an unsigned value: the fraction carries the
// multiplier's next 16 bits (0 for signed sources). Unsigned 16-bit samples are worked in
// unsigned 32-bit arithmetic with a logical shift (multiplier 0 to 65535, addend not negative,
// the sum below 2^32 and the shifted sum below 2^31 - 2^16); the other sources in signed 32-bit
// arithmetic (multiplier within a signed 16-bit value, |sum| < 2^31 - 2^16). Fraction 0 to
// 65535, shift 0 to 30.
struct FixedForm {
    std::int32_t multiplier = 0;
    std::int32_t fraction = 0;
    std::int32_t addend = 0;
    std::int32_t shift = 0;
};

template <class Src, class Dst>
void fixed_row(const unsigned char* in, unsigned char* out, std::uint32_t n, const FixedForm& f)
{
    constexpr std::int32_t lo = sample_min<Dst>(), hi = sample_max<Dst>();
    for (std::uint32_t i = 0; i < n; ++i) {
        const Src x = load_sample<Src>(in, i);
        const std::uint32_t part =
            std::uint32_t{static_cast<std::uint16_t>(x)} * static_cast<std::uint32_t>(f.fraction) >>
            16;
        std::int32_t v = 0;
        if constexpr (std::is_same_v<Src, unsigned short>)
            v = static_cast<std::int32_t>((x * static_cast<std::uint32_t>(f.multiplier) + part +
                                           static_cast<std::uint32_t>(f.addend)) >>
                                          f.shift);
        else
            v = (x * f.multiplier + static_cast<std::int32_t>(part) + f.addend) >> f.shift;
        put_sample<Dst>(out, i, static_cast<Dst>(std::clamp(v, lo, hi)));
    }
}

// Whether the vector rows to an 8-bit Dst may work the form on the high halves of the products,
// in 16-bit lanes: no fraction, a shift s of 16 or more and an addend r of whole multiples of
// 2^16, so that (x m + r) >> s = ((x m >> 16) + r / 2^16) >> (s - 16) (floor division either
// way), and for every sample x the sum and the result within a 16-bit lane (unsigned 16-bit
// samples: an unsigned sum and a result the signed packs read as it is; other samples: signed).
template <class Src> bool fixed_form_on_high_halves(const FixedForm& f)
{
    if (f.fraction != 0 || f.shift < 16 || f.addend % 65536 != 0)
        return false;
    const std::int64_t r = f.addend / 65536;
    const std::int64_t a = std::int64_t{sample_min<Src>()} * f.multiplier;
    const std::int64_t b = std::int64_t{sample_max<Src>()} * f.multiplier;
    // The high half of a product is its floor division by 2^16, an arithmetic shift.
    const std::int64_t low = (std::min(a, b) >> 16) + r, high = (std::max(a, b) >> 16) + r;
    if constexpr (std::is_same_v<Src, unsigned short>)
        return low >= 0 && high <= 65535 && (high >> (f.shift - 16)) <= 32767;
    else
        return low >= -32768 && high <= 32767;
}

// The leading samples of the row, as many as whole steps cover; the number written (0 for pairs
// outside the narrow integers, and where the build or the processor has no such row).
std::uint32_t fixed_row_sse2(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                             unsigned char* out, std::uint32_t n, const FixedForm& f);
std::uint32_t fixed_row_avx2(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                             unsigned char* out, std::uint32_t n, const FixedForm& f);
std::uint32_t fixed_row_vector(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                               unsigned char* out, std::uint32_t n, const FixedForm& f);

// One vector row of a pair and a form, as the three above choose it (an engine chooses it once
// instead of on every line); null where they would write nothing.
using FixedVectorRow = std::uint32_t (*)(const unsigned char* in, unsigned char* out,
                                         std::uint32_t n, const FixedForm& f);
FixedVectorRow fixed_row_sse2_for(ZELK_SampleCode src, ZELK_SampleCode dst, const FixedForm& f);
FixedVectorRow fixed_row_avx2_for(ZELK_SampleCode src, ZELK_SampleCode dst, const FixedForm& f);
FixedVectorRow fixed_row_vector_for(ZELK_SampleCode src, ZELK_SampleCode dst, const FixedForm& f);

// row: fixed_row_vector_for(Src, Dst, f).
template <class Src, class Dst>
void fixed_row_fast(FixedVectorRow row, const unsigned char* in, unsigned char* out,
                    std::uint32_t n, const FixedForm& f)
{
    static_assert(has_convert_vector_row<Src, Dst>, "fixed-point rows serve the narrow integers");
    const std::uint32_t done = row != nullptr ? row(in, out, n, f) : 0;
    in += std::size_t{done} * sizeof(Src);
    out += std::size_t{done} * sizeof(Dst);
    const std::uint32_t rest = n - done;
    // Sixteen samples are whole steps of both vector rows.
    constexpr std::uint32_t STEP = 16;
    if (rest == 0)
        return;
    if (rest < STEP && row != nullptr) {
        unsigned char in_step[STEP * sizeof(Src)] = {};
        unsigned char out_step[STEP * sizeof(Dst)];
        std::memcpy(in_step, in, std::size_t{rest} * sizeof(Src));
        if (row(in_step, out_step, STEP, f) == STEP) {
            std::memcpy(out, out_step, std::size_t{rest} * sizeof(Dst));
            return;
        }
    }
    fixed_row<Src, Dst>(in, out, rest, f);
}

template <class Src, class Dst>
void fixed_row_fast(const unsigned char* in, unsigned char* out, std::uint32_t n,
                    const FixedForm& f)
{
    fixed_row_fast<Src, Dst>(fixed_row_vector_for(sample_code<Src>, sample_code<Dst>, f), in, out,
                             n, f);
}

}  // namespace zelk
