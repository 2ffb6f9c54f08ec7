// The rows of the colour-matrix engines: one line of pixels through the matrix. The scalar rows
// here define the results (rounding as in zelk_colormatrixengine_templ.h); the vector rows of
// zelk_colormatrixvectorrows.cpp give the same bytes for what they cover and leave the rest of
// the line to the scalar rows.
//
//   color_matrix_row_3x3   the 3 x 3 engine: ((a x m0 + b x m1) + c x m2) + o per output
//   color_matrix_row       the general engine: the sum starts at 0 and adds in_j x m_ij in
//                          order of j, then o is added
//   color_matrix_row_fast  the vector row the processor allows (cpu_features), then the scalar
//                          row for the pixels it leaves
//   color_matrix_row_estimate  8-bit samples, double 3 x 3: integer estimates bounded against
//                          the double sums, the scalar row near rounding steps
//
// Vector rows exist for 8- and 16-bit unsigned samples of 1, 3 or 4 input and 1, 3 or 4 output
// channels, in Q12 and in double, SSE2 and, where the processor has it, AVX2 (double, and Q12
// on 8-bit samples):
//   Q12     32-bit lanes (16-bit multiplies summed in pairs). A line takes them only where the
//           coefficients have 16 bits and, for every output, the largest and the smallest sum
//           any samples can give (offset and rounding half included) lie in 32 bits: the lanes
//           add modulo 2^32, so every result is then the exact sum of the 64-bit scalar row.
//           Other coefficients run the scalar row.
//   double  each lane forms its sum exactly as the scalar row does: the same IEEE
//           multiplications and additions in the same order (the build does not contract), and
//           the same store rule written with min and max (a NaN takes the largest value, as the
//           scalar comparisons give it).
// Float and double samples and other channel counts run the scalar rows. Lines need no alignment
// beyond their sample size.
#pragma once

#include <cstdint>
#include <type_traits>

#include "zelk_colormatrixengine_templ.h"

namespace zelk {

namespace colormatrix {

// The coefficients of one row call: an n x m matrix (row-major) and n combined offsets.
template <class V> struct Coefficients {
    const ZELK_ColorMatrixCoef<V>* matrix;
    const ZELK_ColorMatrixSum<V>* offset;
    std::uint32_t m;
    std::uint32_t n;
};

// Pixels [first, pixels) of a 3-channel line.
template <class V, class T>
void color_matrix_row_3x3(const T* in, T* out, std::uint32_t first, std::uint32_t pixels,
                          const Coefficients<V>& k)
{
    using E = ZELK_ColorMatrixEngine<V, T>;
    using Sum = ZELK_ColorMatrixSum<V>;
    const auto* c = k.matrix;
    const Sum o0 = k.offset[0], o1 = k.offset[1], o2 = k.offset[2];
    in += std::size_t{first} * 3;
    out += std::size_t{first} * 3;
    for (std::uint32_t x = first; x < pixels; ++x, in += 3, out += 3) {
        const T a = in[0], b = in[1], d = in[2];
        out[0] =
            E::store(E::with_offset(E::term(a, c[0]) + E::term(b, c[1]) + E::term(d, c[2]), o0));
        out[1] =
            E::store(E::with_offset(E::term(a, c[3]) + E::term(b, c[4]) + E::term(d, c[5]), o1));
        out[2] =
            E::store(E::with_offset(E::term(a, c[6]) + E::term(b, c[7]) + E::term(d, c[8]), o2));
    }
}

// Pixels [first, pixels) of a line of m channels in, n out.
template <class V, class T>
void color_matrix_row(const T* in, T* out, std::uint32_t first, std::uint32_t pixels,
                      const Coefficients<V>& k)
{
    using E = ZELK_ColorMatrixEngine<V, T>;
    using Sum = ZELK_ColorMatrixSum<V>;
    in += std::size_t{first} * k.m;
    out += std::size_t{first} * k.n;
    for (std::uint32_t x = first; x < pixels; ++x, in += k.m, out += k.n) {
        const auto* row = k.matrix;
        for (std::uint32_t i = 0; i < k.n; ++i, row += k.m) {
            Sum acc{0};
            for (std::uint32_t j = 0; j < k.m; ++j)
                acc += E::term(in[j], row[j]);
            out[i] = E::store(E::with_offset(acc, k.offset[i]));
        }
    }
}

// The vector rows: the leading pixels of the line, as many as whole vectors cover (the others
// are left untouched); the number written, 0 where the shape, the coefficients or the build
// give no vector row. V is Q12 or double, T unsigned char or unsigned short. from_zero: the
// general engine's order (the double sum starts at 0.0; Q12 sums are exact in any order).
// The AVX2 rows serve double, and Q12 on 8-bit samples (0 where the processor has no AVX2).
template <class V, class T>
std::uint32_t color_matrix_row_sse2(const T* in, T* out, std::uint32_t pixels,
                                    const Coefficients<V>& k, bool from_zero);
template <class V, class T>
std::uint32_t color_matrix_row_avx2(const T* in, T* out, std::uint32_t pixels,
                                    const Coefficients<V>& k, bool from_zero);

// The widest vector row the processor allows for the line.
template <class V, class T>
std::uint32_t color_matrix_row_vector(const T* in, T* out, std::uint32_t pixels,
                                      const Coefficients<V>& k, bool from_zero);

template <class T>
inline constexpr bool has_vector_row =
    std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short>;

// The estimated row of 8-bit samples under a double 3 x 3 matrix (zelk_colormatrixestimaterow.cpp):
// the plan, made once per matrix, holds round(m x 2^shift), per output round(o x 2^shift) +
// 2^(shift-1) and the margin that bounds how far the estimate can lie from the double sum.
struct EstimatePlan {
    bool usable = false;
    std::uint32_t shift = 0;
    std::int32_t coefficient[9] = {};
    std::int32_t bias[3] = {};
    std::int32_t margin[3] = {};
};

void plan_estimate(const Coefficients<double>& k, EstimatePlan& plan);

// The leading pixels of the line, in steps of 32 (the others untouched); 0 where the plan is not
// usable or the processor has no AVX2.
std::uint32_t color_matrix_row_estimate(const unsigned char* in, unsigned char* out,
                                        std::uint32_t pixels, const Coefficients<double>& k,
                                        const EstimatePlan& plan);

// The whole line: the vector row where one applies, then the scalar row.
template <class V, class T>
void color_matrix_row_fast(const T* in, T* out, std::uint32_t pixels, const Coefficients<V>& k,
                           bool three_by_three)
{
    std::uint32_t done = 0;
    if constexpr (has_vector_row<T>)
        done = color_matrix_row_vector<V, T>(in, out, pixels, k, !three_by_three);
    if (three_by_three)
        color_matrix_row_3x3<V, T>(in, out, done, pixels, k);
    else
        color_matrix_row<V, T>(in, out, done, pixels, k);
}

}  // namespace colormatrix

}  // namespace zelk
