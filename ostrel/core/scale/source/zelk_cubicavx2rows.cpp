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

// Four 16-bit samples (the low 8 bytes of v) as 32-bit lanes.
template <class T> ZELK_AVX2 inline __m128i widen4(__m128i v)
{
    if constexpr (std::is_signed_v<T>)
        return _mm_cvtepi16_epi32(v);
    else
        return _mm_cvtepu16_epi32(v);
}

template <class T> ZELK_AVX2 inline __m256d load4(const T* p)
{
    return _mm256_cvtepi32_pd(widen4<T>(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

// Four sums stored as 32-bit lanes: the half-shifted sum (by its sign) clamped to
// [smallest, largest], then truncated.
ZELK_AVX2 inline __m128i store4(__m256d sum, __m256d smallest, __m256d largest)
{
    const __m256d up = _mm256_cmp_pd(sum, _mm256_setzero_pd(), _CMP_GE_OQ);
    const __m256d half = _mm256_blendv_pd(_mm256_set1_pd(-0.5), _mm256_set1_pd(0.5), up);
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
template <class T>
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
        const __m128i v = store4(sum, low, high);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), narrow<T>(v, v));
    }
    return i;
}

// 3 or 4 channels: channels 0 to 3 of one column per vector (four samples read per tap); stops
// at the first column with a weight past the limit.
template <class T>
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
        const __m128i v = store4(sum, low, high);
        const __m128i samples = narrow<T>(v, v);
        store_column(out + std::size_t{i} * channels, samples, channels);
    }
    return i;
}

// Four height sums from sample k of each line, stored.
template <class T>
ZELK_AVX2 inline __m128i height_sums(const T* const (&l)[4], std::uint32_t k, __m256d w0,
                                     __m256d w2, __m256d w3, __m256d low, __m256d high)
{
    const __m256d p1 = load4(l[1] + k);
    __m256d sum = _mm256_add_pd(p1, _mm256_mul_pd(w0, _mm256_sub_pd(load4(l[0] + k), p1)));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(w2, _mm256_sub_pd(load4(l[2] + k), p1)));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(w3, _mm256_sub_pd(load4(l[3] + k), p1)));
    return store4(sum, low, high);
}

template <class T>
ZELK_AVX2 std::uint32_t height_avx2(const T* const (&l)[4], std::uint32_t count,
                                    const double (&w)[4], double smallest, double largest, T* out)
{
    const __m256d w0 = _mm256_set1_pd(w[0]), w2 = _mm256_set1_pd(w[2]), w3 = _mm256_set1_pd(w[3]);
    const __m256d low = _mm256_set1_pd(smallest);
    const __m256d high = _mm256_set1_pd(largest);
    std::uint32_t k = 0;
    for (; count - k >= 8; k += 8) {
        const __m128i lo = height_sums(l, k, w0, w2, w3, low, high);
        const __m128i hi = height_sums(l, k + 4, w0, w2, w3, low, high);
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
    if (channels == 1)
        return width_avx2(padded, taps, columns, smallest, largest, out);
    return pixels_avx2(padded, taps, columns, channels, smallest, largest, out);
}

template <class T>
std::uint32_t height_samples(const T* l0, const T* l1, const T* l2, const T* l3,
                             std::uint32_t count, const double (&w)[4], double smallest,
                             double largest, T* out)
{
    const T* const lines[4] = {l0, l1, l2, l3};
    return height_avx2(lines, count, w, smallest, largest, out);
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
