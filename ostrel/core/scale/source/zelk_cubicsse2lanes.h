// What the SSE2 cubic rows of both passes share (zelk_cubicwidthvectorrows.cpp and
// zelk_cubicheightvectorrows.cpp): the widening of 8- and 16-bit samples to wider lanes, the Q12
// store of 32-bit sums, the double store and the narrowing back to 16-bit samples.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include "zelk_cubicrows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zelk {

namespace cubic_vector {

// Whether a Q12 weight fits the 16-bit multipliers of pmaddwd.
inline bool fits_16(std::int32_t w)
{
    return w >= std::numeric_limits<std::int16_t>::min() &&
           w <= std::numeric_limits<std::int16_t>::max();
}

#if defined(__SSE2__)

// Eight samples (the low or high half of 16 bytes) widened to 16-bit lanes.
template <class T> __m128i widen_lo(__m128i v)
{
    if constexpr (std::is_signed_v<T>)
        return _mm_srai_epi16(_mm_unpacklo_epi8(v, v), 8);
    else
        return _mm_unpacklo_epi8(v, _mm_setzero_si128());
}

template <class T> __m128i widen_hi(__m128i v)
{
    if constexpr (std::is_signed_v<T>)
        return _mm_srai_epi16(_mm_unpackhi_epi8(v, v), 8);
    else
        return _mm_unpackhi_epi8(v, _mm_setzero_si128());
}

template <class T> __m128i load16(const T* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The Q12 store of 32-bit sums, then the clamp and the narrowing to samples.
template <class T> class Store {
public:
    explicit Store(const ZELK_CubicLimits<T>& limits)
        : smallest_(_mm_set1_epi16(limits.smallest)), largest_(_mm_set1_epi16(limits.largest))
    {
    }

    // Sixteen sums (four lanes each, in order) to sixteen samples.
    __m128i samples(__m128i s0, __m128i s1, __m128i s2, __m128i s3) const
    {
        const __m128i lo = clamp(_mm_packs_epi32(round(s0), round(s1)));
        const __m128i hi = clamp(_mm_packs_epi32(round(s2), round(s3)));
        if constexpr (std::is_signed_v<T>)
            return _mm_packs_epi16(lo, hi);
        else
            return _mm_packus_epi16(lo, hi);
    }

private:
    static __m128i round(__m128i sum)
    {
        __m128i bias = _mm_set1_epi32(2048);
        if constexpr (std::is_signed_v<T>)
            bias = _mm_add_epi32(bias, _mm_cmplt_epi32(sum, _mm_setzero_si128()));
        return _mm_srai_epi32(_mm_add_epi32(sum, bias), 12);
    }

    __m128i clamp(__m128i v) const { return _mm_min_epi16(_mm_max_epi16(v, smallest_), largest_); }

    __m128i smallest_;
    __m128i largest_;
};

// The vector store's rule is the one of the sample type's signedness.
template <class T> inline bool matches_type(const ZELK_CubicLimits<T>& limits)
{
    return limits.is_unsigned == !std::is_signed_v<T>;
}

// Four 16-bit samples (the low or high half of 16 bytes) widened to 32-bit lanes.
template <class T> __m128i widen32_lo(__m128i v)
{
    if constexpr (std::is_signed_v<T>)
        return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
    else
        return _mm_unpacklo_epi16(v, _mm_setzero_si128());
}

template <class T> __m128i widen32_hi(__m128i v)
{
    if constexpr (std::is_signed_v<T>)
        return _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
    else
        return _mm_unpackhi_epi16(v, _mm_setzero_si128());
}

// Two double sums stored as the low two 32-bit lanes: the half-shifted sum (by its sign)
// clamped to [smallest, largest], then truncated.
inline __m128i store_double(__m128d sum, __m128d smallest, __m128d largest)
{
    const __m128d up = _mm_cmpge_pd(sum, _mm_setzero_pd());
    const __m128d half =
        _mm_or_pd(_mm_and_pd(up, _mm_set1_pd(0.5)), _mm_andnot_pd(up, _mm_set1_pd(-0.5)));
    const __m128d v = _mm_add_pd(sum, half);
    return _mm_cvttpd_epi32(_mm_max_pd(_mm_min_pd(v, largest), smallest));
}

// Eight 32-bit results, already inside the sample range, narrowed to 16-bit samples.
template <class T> __m128i narrow_16(__m128i lo, __m128i hi)
{
    if constexpr (std::is_signed_v<T>) {
        return _mm_packs_epi32(lo, hi);
    } else {
        const __m128i bias = _mm_set1_epi32(32768);
        return _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(lo, bias), _mm_sub_epi32(hi, bias)),
                             _mm_set1_epi16(static_cast<short>(0x8000)));
    }
}

#endif

}  // namespace cubic_vector

}  // namespace zelk
