// The rows of the pixel operator engines (zelk_oppixels8xnbitsengine_templ.h): n base samples
// combined with n operand samples, out[i] = combine(base[i], operand[i]) by the rules of
// zelk_oppixelssample.h; out may be base itself (in place), not a part of it further on.
//
//   combine_row          the scalar row, which defines the results
//   saturating_row_sse2  Add and Sub on 8- and 16-bit integers (unsigned char, char,
//                        unsigned short, short), 16 bytes per step with the processor's
//                        saturating additions and subtractions (the i386 and x86-64 baseline)
//   saturating_row_avx2  the same, 32 bytes per step, where the processor has AVX2
//   saturating_row_vector  the AVX2 row where the processor has it (then one SSE2 step for
//                        a half step left), else the SSE2 row; with AVX2, a row of 4 MiB of
//                        output or more into memory apart from its inputs is stored past the
//                        caches (streaming stores)
//   combine_row_fast     saturating_row_vector, then the scalar row for the samples it
//                        leaves; the scalar row alone for the other tags and types
//
// Why the bytes are the scalar ones: for these types the scalar sum or difference is exact in
// 64 bits and then clamped to the type's range, which is what the saturating instructions
// compute lane by lane (an unsigned difference below 0 gives 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "zelk_oppixelssample.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

template <class Op, class T>
void combine_row(unsigned char* out, const unsigned char* base, const unsigned char* operand,
                 std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::size_t k = std::size_t{i} * sizeof(T);
        oppixels::store<T>(out + k, oppixels::combine<Op, T>(oppixels::load<T>(base + k),
                                                             oppixels::load<T>(operand + k)));
    }
}

// Whether (Op, T) has saturating vector rows.
template <class Op, class T>
inline constexpr bool has_saturating_row =
    (ZELK_PixelOperator::is<Op, ZELK_PixelOperator::Add> ||
     ZELK_PixelOperator::is<Op, ZELK_PixelOperator::Sub>)&&(std::is_same_v<T, unsigned char> ||
                                                            std::is_same_v<T, char> ||
                                                            std::is_same_v<T, unsigned short> ||
                                                            std::is_same_v<T, short>);

// The leading samples of the row, as many as whole steps cover (the others are left
// untouched); the number combined. subtract: Sub, else Add; type: the sample type's code; 0
// for other types and where the build or the processor has no such row.
std::uint32_t saturating_row_sse2(bool subtract, ZELK_SampleCode type, unsigned char* out,
                                  const unsigned char* base, const unsigned char* operand,
                                  std::uint32_t n);
std::uint32_t saturating_row_avx2(bool subtract, ZELK_SampleCode type, unsigned char* out,
                                  const unsigned char* base, const unsigned char* operand,
                                  std::uint32_t n);
std::uint32_t saturating_row_vector(bool subtract, ZELK_SampleCode type, unsigned char* out,
                                    const unsigned char* base, const unsigned char* operand,
                                    std::uint32_t n);

template <class Op, class T>
void combine_row_fast(unsigned char* out, const unsigned char* base, const unsigned char* operand,
                      std::uint32_t n)
{
    std::uint32_t done = 0;
    if constexpr (has_saturating_row<Op, T>)
        done = saturating_row_vector(ZELK_PixelOperator::is<Op, ZELK_PixelOperator::Sub>,
                                     sample_code<T>, out, base, operand, n);
    const std::size_t skip = std::size_t{done} * sizeof(T);
    combine_row<Op, T>(out + skip, base + skip, operand + skip, n - done);
}

}  // namespace zelk
