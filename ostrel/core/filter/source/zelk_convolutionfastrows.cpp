#include "zelk_convolutionfastrows.h"

#include <cstring>
#include <limits>

#include "zelk_cpufeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define ZELK_CONVOLUTION_VECTOR 1
#endif

namespace zelk {

namespace convolution {

#if defined(ZELK_CONVOLUTION_VECTOR)

namespace {

// Four samples from p as 32-bit integers (SSE2).
template <class T> inline __m128i load4(const T* p)
{
    const __m128i zero = _mm_setzero_si128();
    if constexpr (sizeof(T) == 1) {
        std::int32_t v;
        std::memcpy(&v, p, 4);
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
    } else {
        return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    }
}

// The stored sums of one vector step, lane by lane with the scalar rule.
template <class T>
inline void store_sums(const double* sums, std::uint32_t count, bool absolute, T* out)
{
    for (std::uint32_t j = 0; j < count; ++j)
        out[j] = double_to_sample<T>(sums[j], absolute, T{0}, std::numeric_limits<T>::max());
}

template <class T>
std::uint32_t row_sse2(const unsigned char* const* rows, const double* kernel,
                       const RowShape& shape, T* out)
{
    const std::uint32_t kw = shape.kernel_width, channels = shape.channels;
    std::uint32_t i = 0;
    alignas(16) double sums[4];
    for (; i + 4 <= shape.samples; i += 4) {
        __m128d low = _mm_setzero_pd(), high = _mm_setzero_pd();
        const double* c = kernel;
        for (std::uint32_t r = 0; r < shape.kernel_height; ++r, c += kw) {
            const T* in = reinterpret_cast<const T*>(rows[r]) + i;
            for (std::uint32_t k = 0; k < kw; ++k) {
                const __m128i v = load4(in + std::size_t{k} * channels);
                const __m128d ck = _mm_set1_pd(c[k]);
                low = _mm_add_pd(low, _mm_mul_pd(_mm_cvtepi32_pd(v), ck));
                high =
                    _mm_add_pd(high, _mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(v, 0x4E)), ck));
            }
        }
        _mm_store_pd(sums, low);
        _mm_store_pd(sums + 2, high);
        store_sums(sums, 4, shape.absolute, out + i);
    }
    return i;
}

// Four samples from p as doubles (AVX2 target: SSE4.1 widening).
template <class T> __attribute__((target("avx2"))) inline __m256d load4_pd(const T* p)
{
    if constexpr (sizeof(T) == 1) {
        std::int32_t v;
        std::memcpy(&v, p, 4);
        return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(v)));
    } else {
        return _mm256_cvtepi32_pd(
            _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
    }
}

// Four sums stored as the scalar rule does for unsigned samples: |s| with the absolute flag,
// then the bounds (a NaN takes the lower one, as the scalar store's integer indefinite gives 0),
// then truncate(s + 0.5); as 32-bit integers.
__attribute__((target("avx2"))) inline __m128i store_rule(__m256d s, bool absolute, double max)
{
    if (absolute)
        s = _mm256_andnot_pd(_mm256_set1_pd(-0.0), s);
    s = _mm256_max_pd(s, _mm256_setzero_pd());
    s = _mm256_min_pd(s, _mm256_set1_pd(max));
    return _mm256_cvttpd_epi32(_mm256_add_pd(s, _mm256_set1_pd(0.5)));
}

// Sixteen samples per step in four sums of four, so that four independent additions are in
// flight while each sum keeps its own order.
template <class T>
__attribute__((target("avx2"))) std::uint32_t
row_avx2(const unsigned char* const* rows, const double* kernel, const RowShape& shape, T* out)
{
    const std::uint32_t kw = shape.kernel_width, channels = shape.channels;
    const double max = std::numeric_limits<T>::max();
    std::uint32_t i = 0;
    for (; i + 16 <= shape.samples; i += 16) {
        __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
        const double* c = kernel;
        for (std::uint32_t r = 0; r < shape.kernel_height; ++r, c += kw) {
            const T* in = reinterpret_cast<const T*>(rows[r]) + i;
            for (std::uint32_t k = 0; k < kw; ++k) {
                const T* p = in + std::size_t{k} * channels;
                const __m256d ck = _mm256_set1_pd(c[k]);
                s0 = _mm256_add_pd(s0, _mm256_mul_pd(load4_pd(p), ck));
                s1 = _mm256_add_pd(s1, _mm256_mul_pd(load4_pd(p + 4), ck));
                s2 = _mm256_add_pd(s2, _mm256_mul_pd(load4_pd(p + 8), ck));
                s3 = _mm256_add_pd(s3, _mm256_mul_pd(load4_pd(p + 12), ck));
            }
        }
        const __m128i a = _mm_packus_epi32(store_rule(s0, shape.absolute, max),
                                           store_rule(s1, shape.absolute, max));
        const __m128i b = _mm_packus_epi32(store_rule(s2, shape.absolute, max),
                                           store_rule(s3, shape.absolute, max));
        if constexpr (sizeof(T) == 1) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), b);
        }
    }
    return i;
}

}  // namespace

std::uint32_t convolve_row_sse2(const unsigned char* const* rows, const double* kernel,
                                const RowShape& shape, unsigned char* out)
{
    return row_sse2(rows, kernel, shape, out);
}
std::uint32_t convolve_row_sse2(const unsigned char* const* rows, const double* kernel,
                                const RowShape& shape, unsigned short* out)
{
    return row_sse2(rows, kernel, shape, out);
}
std::uint32_t convolve_row_avx2(const unsigned char* const* rows, const double* kernel,
                                const RowShape& shape, unsigned char* out)
{
    return row_avx2(rows, kernel, shape, out);
}
std::uint32_t convolve_row_avx2(const unsigned char* const* rows, const double* kernel,
                                const RowShape& shape, unsigned short* out)
{
    return row_avx2(rows, kernel, shape, out);
}

template <class T>
std::uint32_t convolve_row_vector(const unsigned char* const* rows, const double* kernel,
                                  const RowShape& shape, T* out)
{
    if (cpu_features().avx2)
        return row_avx2(rows, kernel, shape, out);
    return row_sse2(rows, kernel, shape, out);
}

#else

std::uint32_t convolve_row_sse2(const unsigned char* const*, const double*, const RowShape&,
                                unsigned char*)
{
    return 0;
}
std::uint32_t convolve_row_sse2(const unsigned char* const*, const double*, const RowShape&,
                                unsigned short*)
{
    return 0;
}
std::uint32_t convolve_row_avx2(const unsigned char* const*, const double*, const RowShape&,
                                unsigned char*)
{
    return 0;
}
std::uint32_t convolve_row_avx2(const unsigned char* const*, const double*, const RowShape&,
                                unsigned short*)
{
    return 0;
}

template <class T>
std::uint32_t convolve_row_vector(const unsigned char* const*, const double*, const RowShape&, T*)
{
    return 0;
}

#endif

template std::uint32_t convolve_row_vector<unsigned char>(const unsigned char* const*,
                                                          const double*, const RowShape&,
                                                          unsigned char*);
template std::uint32_t convolve_row_vector<unsigned short>(const unsigned char* const*,
                                                           const double*, const RowShape&,
                                                           unsigned short*);

}  // namespace convolution

}  // namespace zelk
