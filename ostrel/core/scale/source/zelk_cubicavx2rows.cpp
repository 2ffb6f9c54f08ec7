#include "zelk_cubicavx2rows.h"

#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace zelk::cubic_avx2 {

#if defined(__SSE2__)

namespace {

#define ZELK_AVX2 __attribute__((target("avx2")))

// Four 16-bit samples plus a bias B, as doubles: each sample goes into the low bits of a 64-bit
// lane whose high bits are those of B = 2^52 (unsigned) or 1.5 x 2^52 (signed: the sample
// sign-extended and added), so the lane is B + sample exactly. One shuffle per four samples
// instead of a widening and a conversion. The difference of two biased samples is the
// difference of the samples, exactly (both are integers far below 2^53).
template <class T> ZELK_AVX2 inline __m256d biased4(const T* p)
{
    const __m128i raw = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    if constexpr (std::is_signed_v<T>)
        return _mm256_castsi256_pd(
            _mm256_add_epi64(_mm256_cvtepi16_epi64(raw), _mm256_set1_epi64x(0x4338000000000000)));
    else
        return _mm256_castsi256_pd(
            _mm256_or_si256(_mm256_cvtepu16_epi64(raw), _mm256_set1_epi64x(0x4330000000000000)));
}

template <class T> ZELK_AVX2 inline __m256d bias4()
{
    return _mm256_set1_pd(std::is_signed_v<T> ? 6755399441055744.0 : 4503599627370496.0);
}

// Four 16-bit samples as doubles.
template <class T> ZELK_AVX2 inline __m256d load4(const T* p)
{
    return _mm256_sub_pd(biased4(p), bias4<T>());
}

// Four sums stored as 32-bit lanes: the half-shifted sum (by its sign) clamped to
// [smallest, largest], then truncated. NonNegative (smallest >= 0): a negative sum plus 0.5 is
// below 0.5 and stores smallest, as the sum minus 0.5 does, so the sign test is left out (a NaN
// still takes largest from the min).
template <bool NonNegative>
ZELK_AVX2 inline __m128i store4(__m256d sum, __m256d smallest, __m256d largest)
{
    __m256d half = _mm256_set1_pd(0.5);
    if constexpr (!NonNegative) {
        const __m256d up = _mm256_cmp_pd(sum, _mm256_setzero_pd(), _CMP_GE_OQ);
        half = _mm256_blendv_pd(_mm256_set1_pd(-0.5), half, up);
    }
    const __m256d v = _mm256_add_pd(sum, half);
    return _mm256_cvttpd_epi32(_mm256_max_pd(_mm256_min_pd(v, largest), smallest));
}

// 32-bit results already inside the sample range, narrowed to 16-bit samples.
template <class T> ZELK_AVX2 inline __m128i narrow(__m128i lo, __m128i hi)
{
    if constexpr (std::is_signed_v<T>)
        return _mm_packs_epi32(lo, hi);
    else
        return _mm_packus_epi32(lo, hi);
}

// Whether all four weights are at most 1024 in magnitude (false for NaN).
ZELK_AVX2 inline __m256d small4(const double* w)
{
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), _mm256_loadu_pd(w));
    return _mm256_cmp_pd(magnitude, _mm256_set1_pd(1024.0), _CMP_LE_OQ);
}

// 1 channel, four columns per vector; stops at the first group with a weight past the limit.
template <bool NonNegative, class T>
ZELK_AVX2 std::uint32_t width_avx2(const T* padded, const ZELK_CubicTap<double>* taps,
                                   std::uint32_t columns, double smallest, double largest, T* out)
{
    const __m256d low = _mm256_set1_pd(smallest);
    const __m256d high = _mm256_set1_pd(largest);
    std::uint32_t i = 0;
    for (; columns - i >= 4; i += 4) {
        const __m256d small =
            _mm256_and_pd(_mm256_and_pd(small4(taps[i].w), small4(taps[i + 1].w)),
                          _mm256_and_pd(small4(taps[i + 2].w), small4(taps[i + 3].w)));
        if (_mm256_movemask_pd(small) != 0xF)
            break;
        __m256d m[4];
        for (unsigned j = 0; j < 4; ++j)
            m[j] =
                _mm256_mul_pd(load4(padded + taps[i + j].offset), _mm256_loadu_pd(taps[i + j].w));
        // Transposed, so that lane j adds the products of column i + j from the left.
        const __m256d a = _mm256_unpacklo_pd(m[0], m[1]), b = _mm256_unpackhi_pd(m[0], m[1]);
        const __m256d c = _mm256_unpacklo_pd(m[2], m[3]), d = _mm256_unpackhi_pd(m[2], m[3]);
        __m256d sum =
            _mm256_add_pd(_mm256_permute2f128_pd(a, c, 0x20), _mm256_permute2f128_pd(b, d, 0x20));
        sum = _mm256_add_pd(sum, _mm256_permute2f128_pd(a, c, 0x31));
        sum = _mm256_add_pd(sum, _mm256_permute2f128_pd(b, d, 0x31));
        const __m128i v = store4<NonNegative>(sum, low, high);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), narrow<T>(v, v));
    }
    return i;
}

// 3 or 4 channels: channels 0 to 3 of one column per vector (four samples read per tap); stops
// at the first column with a weight past the limit.
template <bool NonNegative, class T>
ZELK_AVX2 std::uint32_t pixels_avx2(const T* padded, const ZELK_CubicTap<double>* taps,
                                    std::uint32_t columns, std::uint32_t channels, double smallest,
                                    double largest, T* out)
{
    const __m256d low = _mm256_set1_pd(smallest);
    const __m256d high = _mm256_set1_pd(largest);
    std::uint32_t i = 0;
    for (; i < columns && _mm256_movemask_pd(small4(taps[i].w)) == 0xF; ++i) {
        const T* p = padded + taps[i].offset;
        __m256d sum = _mm256_mul_pd(load4(p), _mm256_set1_pd(taps[i].w[0]));
        for (unsigned k = 1; k < 4; ++k)
            sum = _mm256_add_pd(
                sum, _mm256_mul_pd(load4(p + k * channels), _mm256_set1_pd(taps[i].w[k])));
        const __m128i v = store4<NonNegative>(sum, low, high);
        const __m128i samples = narrow<T>(v, v);
        store_column(out + std::size_t{i} * channels, samples, channels);
    }
    return i;
}

// Four height sums from sample k of each line, stored.
// The differences to P1 are taken on the biased samples (the same doubles).
template <bool NonNegative, class T>
ZELK_AVX2 inline __m128i height_sums(const T* const (&l)[4], std::uint32_t k, __m256d w0,
                                     __m256d w2, __m256d w3, __m256d low, __m256d high)
{
    const __m256d b1 = biased4(l[1] + k);
    const __m256d p1 = _mm256_sub_pd(b1, bias4<T>());
    __m256d sum = _mm256_add_pd(p1, _mm256_mul_pd(w0, _mm256_sub_pd(biased4(l[0] + k), b1)));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(w2, _mm256_sub_pd(biased4(l[2] + k), b1)));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(w3, _mm256_sub_pd(biased4(l[3] + k), b1)));
    return store4<NonNegative>(sum, low, high);
}

template <bool NonNegative, class T>
ZELK_AVX2 std::uint32_t height_avx2(const T* const (&l)[4], std::uint32_t count,
                                    const double (&w)[4], double smallest, double largest, T* out)
{
    const __m256d w0 = _mm256_set1_pd(w[0]), w2 = _mm256_set1_pd(w[2]), w3 = _mm256_set1_pd(w[3]);
    const __m256d low = _mm256_set1_pd(smallest);
    const __m256d high = _mm256_set1_pd(largest);
    std::uint32_t k = 0;
    for (; count - k >= 8; k += 8) {
        const __m128i lo = height_sums<NonNegative>(l, k, w0, w2, w3, low, high);
        const __m128i hi = height_sums<NonNegative>(l, k + 4, w0, w2, w3, low, high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), narrow<T>(lo, hi));
    }
    return k;
}

}  // namespace

template <class T>
std::uint32_t width_columns(const T* padded, const ZELK_CubicTap<double>* taps,
                            std::uint32_t columns, std::uint32_t channels, double smallest,
                            double largest, T* out)
{
    if (smallest >= 0)
        return channels == 1
                   ? width_avx2<true>(padded, taps, columns, smallest, largest, out)
                   : pixels_avx2<true>(padded, taps, columns, channels, smallest, largest, out);
    return channels == 1
               ? width_avx2<false>(padded, taps, columns, smallest, largest, out)
               : pixels_avx2<false>(padded, taps, columns, channels, smallest, largest, out);
}

template <class T>
std::uint32_t height_samples(const T* l0, const T* l1, const T* l2, const T* l3,
                             std::uint32_t count, const double (&w)[4], double smallest,
                             double largest, T* out)
{
    const T* const lines[4] = {l0, l1, l2, l3};
    if (smallest >= 0)
        return height_avx2<true>(lines, count, w, smallest, largest, out);
    return height_avx2<false>(lines, count, w, smallest, largest, out);
}

#else  // no SSE2 build: never called

template <class T>
std::uint32_t width_columns(const T*, const ZELK_CubicTap<double>*, std::uint32_t, std::uint32_t,
                            double, double, T*)
{
    return 0;
}

template <class T>
std::uint32_t height_samples(const T*, const T*, const T*, const T*, std::uint32_t,
                             const double (&)[4], double, double, T*)
{
    return 0;
}

#endif

template std::uint32_t width_columns(const unsigned short*, const ZELK_CubicTap<double>*,
                                     std::uint32_t, std::uint32_t, double, double, unsigned short*);
template std::uint32_t width_columns(const short*, const ZELK_CubicTap<double>*, std::uint32_t,
                                     std::uint32_t, double, double, short*);
template std::uint32_t height_samples(const unsigned short*, const unsigned short*,
                                      const unsigned short*, const unsigned short*, std::uint32_t,
                                      const double (&)[4], double, double, unsigned short*);
template std::uint32_t height_samples(const short*, const short*, const short*, const short*,
                                      std::uint32_t, const double (&)[4], double, double, short*);

}  // namespace zelk::cubic_avx2
