// The cubic-convolution rows the engines run: the same results as the rows of zelk_cubicrows.h,
// byte for byte, with the 8-bit Q12 work and the 16-bit double work done in SSE2 vectors
// (zelk_cubicwidthvectorrows.cpp, zelk_cubicheightvectorrows.cpp; AVX2 in zelk_cubicavx2rows.cpp).
//
//   cubic_narrow_weights      the width taps' Q12 weights as 16-bit integers, four per column
//   cubic_width_row_fast      cubic_width_row, vectorised for 1, 3 and 4 channels
//   cubic_height_row_fast     cubic_height_row, vectorised over whole lines
//
// Why the vectors give the scalar bytes: for 8-bit samples (|p| <= 255) and weights that fit in
// 16 bits, every product p w and every four-tap sum is far inside 32 bits (|sum| < 2^25), so the
// exact integer sums of pmaddwd equal the wrapping 32-bit sums of the scalar rows. A weight
// outside 16 bits (only an absurd a gives one) leaves the whole line or table to the scalar rows.
// The Q12 store then is one rule for both signs: (sum + 2048 - (signed and sum < 0)) >> 12,
// arithmetic, clamped to [smallest, largest] (for unsigned data smallest is 0, which also gives
// the 0 of a negative sum); for a negative sum -((2048 - sum) >> 12) = (sum + 2047) >> 12.
//
// 16-bit samples with double weights (the default for 16 bits) take the vector rows: two
// doubles per vector (four with AVX2), each sum
// formed in the scalar row's order by the same IEEE operations (no contraction), so the sums are
// the scalar ones. Their store, trunc(sum + 0.5) or trunc(sum - 0.5) by the sign of the sum,
// clamped, equals truncating the half-shifted sum clamped to [smallest, largest] while the sums
// stay inside 32 bits; weights of at most 1024 in magnitude keep them there (|sum| < 2^29); any
// other line (height) or column from the first such tap on (width) is left to the scalar row. The
// width row pairs two columns (1 channel) or takes channels 0 to 3 of one column (3 and 4
// channels), each lane adding p0 w0 + p1 w1 + p2 w2 + p3 w3 from the left as the scalar row does.
//
// The vector width rows read whole groups from the padded line: 3-channel columns read up to 4
// samples past their last tap, so they are told how many samples of the padded line may be read
// and leave columns beyond that, and every column they cannot do, to the scalar row. 8-bit
// samples with double weights, 16-bit samples with Q12 weights, other channel counts and a build
// without SSE2 run the scalar rows unchanged.
#pragma once

#include <cstdint>
#include <type_traits>

#include "zelk_cubicrows.h"

namespace zelk {

// The types the vector width row handles: 8-bit samples with Q12 weights.
template <class T, class W>
inline constexpr bool cubic_vector_width = sizeof(T) == 1 && std::is_same_v<W, ZELK_Q12>;

// The types the vector width row handles without narrowed weights: 16-bit samples, double weights.
template <class T, class W>
inline constexpr bool cubic_vector_width_double = sizeof(T) == 2 && std::is_same_v<W, double>;

// The types the vector height row handles: those, and 16-bit samples with double weights.
template <class T, class W>
inline constexpr bool cubic_vector_height = cubic_vector_width<T, W> ||
                                            (sizeof(T) == 2 && std::is_same_v<W, double>);

// Samples readable past the end of a padded line that let the vector width row do every column.
inline constexpr std::uint32_t CUBIC_PADDED_SLACK = 16;

// narrow[4 i + k] = taps[i].w[k]; false (narrow partly written) when a weight leaves 16 bits.
bool cubic_narrow_weights(const ZELK_CubicTap<ZELK_Q12>* taps, std::uint32_t count,
                          std::int16_t* narrow);

namespace cubic_vector {

// Each returns how many leading columns (width) or samples (height) it wrote; the rest are left
// to the scalar row. narrow may be null (nothing done). T: unsigned char or char with Q12
// weights, unsigned short or short with double weights.
template <class T>
std::uint32_t width_row(const T* padded, std::uint32_t readable,
                        const ZELK_CubicTap<ZELK_Q12>* taps, const std::int16_t* narrow,
                        std::uint32_t out_width, std::uint32_t channels,
                        const ZELK_CubicLimits<T>& limits, T* out);
template <class T>
std::uint32_t width_row(const T* padded, std::uint32_t readable, const ZELK_CubicTap<double>* taps,
                        std::uint32_t out_width, std::uint32_t channels,
                        const ZELK_CubicLimits<T>& limits, T* out);
template <class T>
std::uint32_t height_row(const T* l0, const T* l1, const T* l2, const T* l3, std::uint32_t count,
                         const std::int32_t (&w)[4], const ZELK_CubicLimits<T>& limits, T* out);
template <class T>
std::uint32_t height_row(const T* l0, const T* l1, const T* l2, const T* l3, std::uint32_t count,
                         const double (&w)[4], const ZELK_CubicLimits<T>& limits, T* out);

// The 16-bit rows with double weights in a chosen instruction set (T is unsigned short or
// short): SSE2, or AVX2 (four doubles per vector). width_row and height_row choose AVX2 where the
// processor has it; the tests hold both forms against the scalar rows. avx2 may be true only on a
// processor with AVX2.
template <class T>
std::uint32_t width_row_double(const T* padded, std::uint32_t readable,
                               const ZELK_CubicTap<double>* taps, std::uint32_t out_width,
                               std::uint32_t channels, const ZELK_CubicLimits<T>& limits, T* out,
                               bool avx2);
template <class T>
std::uint32_t height_row_double(const T* l0, const T* l1, const T* l2, const T* l3,
                                std::uint32_t count, const double (&w)[4],
                                const ZELK_CubicLimits<T>& limits, T* out, bool avx2);

}  // namespace cubic_vector

// readable: samples of the padded line that may be read (at least its (width + 4) x channels).
template <class T, class W>
void cubic_width_row_fast(const T* padded, std::uint32_t readable, const ZELK_CubicTap<W>* taps,
                          const std::int16_t* narrow, std::uint32_t out_width,
                          std::uint32_t channels, const ZELK_CubicLimits<T>& limits, T* out)
{
    std::uint32_t done = 0;
    if constexpr (cubic_vector_width<T, W>)
        done = cubic_vector::width_row(padded, readable, taps, narrow, out_width, channels, limits,
                                       out);
    else if constexpr (cubic_vector_width_double<T, W>)
        done = cubic_vector::width_row(padded, readable, taps, out_width, channels, limits, out);
    cubic_width_row<T, W>(padded, taps + done, out_width - done, channels, limits,
                          out + std::size_t{done} * channels);
}

template <class T, class W>
void cubic_height_row_fast(const T* l0, const T* l1, const T* l2, const T* l3, std::uint32_t count,
                           const ZELK_CubicRaw<W> (&w)[4], const ZELK_CubicLimits<T>& limits,
                           T* out)
{
    std::uint32_t done = 0;
    if constexpr (cubic_vector_height<T, W>)
        done = cubic_vector::height_row(l0, l1, l2, l3, count, w, limits, out);
    cubic_height_row<T, W>(l0 + done, l1 + done, l2 + done, l3 + done, count - done, w, limits,
                           out + done);
}

}  // namespace zelk
