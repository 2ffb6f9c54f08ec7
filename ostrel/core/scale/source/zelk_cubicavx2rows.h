// The AVX2 loops of the 16-bit cubic rows with double weights, four doubles per vector: the
// same IEEE operations in the same order as the SSE2 rows and the scalar rows, so the same
// samples. The callers in zelk_cubicfastrows.cpp make the checks the stores' proof needs (the
// sample type's store rule, height weights of at most 1024 in magnitude, the readable columns)
// and call these only on a processor with AVX2.
//
//   width_columns   the leading columns of the readable ones: 1 channel four at a time, 3 and
//                   4 channels one at a time (channels 0 to 3 in one vector), up to the first
//                   tap with a weight past 1024 in magnitude; answers the columns done
//   height_samples  the leading samples of a line, in groups of 8; answers the samples done
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zelk_cubicrows.h"

namespace zelk::cubic_avx2 {

#if defined(__SSE2__)
// The first 3 or 4 16-bit samples of a vector stored as one column, nothing written past them
// (the SSE2 rows store their columns the same way).
template <class T> inline void store_column(T* to, __m128i samples, std::uint32_t channels)
{
    if (channels == 4) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), samples);
    } else {
        const int first_two = _mm_cvtsi128_si32(samples);
        std::memcpy(to, &first_two, 4);
        to[2] = static_cast<T>(_mm_extract_epi16(samples, 2));
    }
}
#endif

template <class T>
std::uint32_t width_columns(const T* padded, const ZELK_CubicTap<double>* taps,
                            std::uint32_t columns, std::uint32_t channels, double smallest,
                            double largest, T* out);

template <class T>
std::uint32_t height_samples(const T* l0, const T* l1, const T* l2, const T* l3,
                             std::uint32_t count, const double (&w)[4], double smallest,
                             double largest, T* out);

}  // namespace zelk::cubic_avx2
