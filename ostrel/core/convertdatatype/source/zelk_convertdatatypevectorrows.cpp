// The vector rows of the general data-type conversion (zelk_convertdatatyperows.h): eight
// samples of 8- or 16-bit integers per step, widened to 32 bits, converted to double, taken
// through the scalar loop's formula and its store rule, and packed to the destination type.
#include "zelk_convertdatatyperows.h"

#include <cmath>

#include "zelk_cpufeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define ZELK_CONVERT_VECTOR 1
#endif

namespace zelk {

#if defined(ZELK_CONVERT_VECTOR)

namespace {

// The formula of the scalar loop the stored scale and offset choose.
enum class Form { add, multiply, multiply_add };

Form form_of(double scale, double offset)
{
    if (std::fabs(scale - 1.0) <= DOUBLE_TOLERANCE)
        return Form::add;
    if (std::fabs(offset) <= DOUBLE_TOLERANCE)
        return Form::multiply;
    return Form::multiply_add;
}

template <class T>
inline constexpr bool is_signed_sample = std::is_same_v<T, char> || std::is_same_v<T, short>;

// Eight samples of Src at p as two vectors of four 32-bit values.
template <class Src> inline void load8(const unsigned char* p, __m128i& low, __m128i& high)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i words;
    if constexpr (sizeof(Src) == 1) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        words = is_signed_sample<Src> ? _mm_srai_epi16(_mm_unpacklo_epi8(bytes, bytes), 8)
                                      : _mm_unpacklo_epi8(bytes, zero);
    } else {
        words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    if constexpr (is_signed_sample<Src>) {
        low = _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16);
        high = _mm_srai_epi32(_mm_unpackhi_epi16(words, words), 16);
    } else {
        low = _mm_unpacklo_epi16(words, zero);
        high = _mm_unpackhi_epi16(words, zero);
    }
}

// Eight 32-bit values inside Dst's range stored as Dst at p.
template <class Dst> inline void store8(unsigned char* p, __m128i low, __m128i high)
{
    auto* q = reinterpret_cast<__m128i*>(p);
    if constexpr (std::is_same_v<Dst, unsigned char>) {
        _mm_storel_epi64(q, _mm_packus_epi16(_mm_packs_epi32(low, high), low));
    } else if constexpr (std::is_same_v<Dst, char>) {
        _mm_storel_epi64(q, _mm_packs_epi16(_mm_packs_epi32(low, high), low));
    } else if constexpr (std::is_same_v<Dst, unsigned short>) {
        const __m128i half = _mm_set1_epi32(32768);
        const __m128i biased = _mm_packs_epi32(_mm_sub_epi32(low, half), _mm_sub_epi32(high, half));
        _mm_storeu_si128(q, _mm_xor_si128(biased, _mm_set1_epi16(static_cast<short>(0x8000))));
    } else {
        _mm_storeu_si128(q, _mm_packs_epi32(low, high));
    }
}

struct Factors {
    double scale;
    double offset;
};

template <Form F> inline __m128d formula(__m128d x, const Factors& k)
{
    if constexpr (F == Form::add)
        return _mm_add_pd(x, _mm_set1_pd(k.offset));
    else if constexpr (F == Form::multiply)
        return _mm_mul_pd(x, _mm_set1_pd(k.scale));
    else
        return _mm_add_pd(_mm_mul_pd(x, _mm_set1_pd(k.scale)), _mm_set1_pd(k.offset));
}

// The store rule of Dst on two lanes, as 32-bit values in the low half.
template <class Dst> inline __m128i store_rule(__m128d v)
{
    const __m128d max = _mm_set1_pd(static_cast<double>(sample_max<Dst>()));
    if constexpr (is_signed_sample<Dst>) {
        const __m128d ordered = _mm_cmpord_pd(v, v);
        const __m128d min = _mm_set1_pd(static_cast<double>(sample_min<Dst>()));
        v = _mm_and_pd(_mm_min_pd(_mm_max_pd(v, min), max), ordered);
        const __m128d half = _mm_or_pd(_mm_and_pd(v, _mm_set1_pd(-0.0)), _mm_set1_pd(0.5));
        return _mm_cvttpd_epi32(_mm_add_pd(v, half));
    } else {
        v = _mm_min_pd(_mm_max_pd(v, _mm_setzero_pd()), max);
        return _mm_cvttpd_epi32(_mm_add_pd(v, _mm_set1_pd(0.5)));
    }
}

template <class Src, class Dst, Form F>
std::uint32_t row_sse2(const unsigned char* in, unsigned char* out, std::uint32_t n,
                       const Factors& k)
{
    std::uint32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i low, high;
        load8<Src>(in + std::size_t{i} * sizeof(Src), low, high);
        __m128i lanes[4];
        const __m128i quarters[4] = {low, _mm_shuffle_epi32(low, 0x4E), high,
                                     _mm_shuffle_epi32(high, 0x4E)};
        for (int q = 0; q < 4; ++q)
            lanes[q] = store_rule<Dst>(formula<F>(_mm_cvtepi32_pd(quarters[q]), k));
        store8<Dst>(out + std::size_t{i} * sizeof(Dst), _mm_unpacklo_epi64(lanes[0], lanes[1]),
                    _mm_unpacklo_epi64(lanes[2], lanes[3]));
    }
    return i;
}

template <Form F>
__attribute__((target("avx2"))) inline __m256d formula(__m256d x, const Factors& k)
{
    if constexpr (F == Form::add)
        return _mm256_add_pd(x, _mm256_set1_pd(k.offset));
    else if constexpr (F == Form::multiply)
        return _mm256_mul_pd(x, _mm256_set1_pd(k.scale));
    else
        return _mm256_add_pd(_mm256_mul_pd(x, _mm256_set1_pd(k.scale)), _mm256_set1_pd(k.offset));
}

template <class Dst> __attribute__((target("avx2"))) inline __m128i store_rule(__m256d v)
{
    const __m256d max = _mm256_set1_pd(static_cast<double>(sample_max<Dst>()));
    if constexpr (is_signed_sample<Dst>) {
        const __m256d ordered = _mm256_cmp_pd(v, v, _CMP_ORD_Q);
        const __m256d min = _mm256_set1_pd(static_cast<double>(sample_min<Dst>()));
        v = _mm256_and_pd(_mm256_min_pd(_mm256_max_pd(v, min), max), ordered);
        const __m256d half =
            _mm256_or_pd(_mm256_and_pd(v, _mm256_set1_pd(-0.0)), _mm256_set1_pd(0.5));
        return _mm256_cvttpd_epi32(_mm256_add_pd(v, half));
    } else {
        v = _mm256_min_pd(_mm256_max_pd(v, _mm256_setzero_pd()), max);
        return _mm256_cvttpd_epi32(_mm256_add_pd(v, _mm256_set1_pd(0.5)));
    }
}

template <class Src, class Dst, Form F>
__attribute__((target("avx2"))) std::uint32_t row_avx2(const unsigned char* in, unsigned char* out,
                                                       std::uint32_t n, const Factors& k)
{
    std::uint32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i low, high;
        load8<Src>(in + std::size_t{i} * sizeof(Src), low, high);
        store8<Dst>(out + std::size_t{i} * sizeof(Dst),
                    store_rule<Dst>(formula<F>(_mm256_cvtepi32_pd(low), k)),
                    store_rule<Dst>(formula<F>(_mm256_cvtepi32_pd(high), k)));
    }
    return i;
}

// The row of the pair (src, dst) of sample codes; 0 for pairs without one.
template <class Row>
std::uint32_t by_pair(ZELK_SampleCode src, ZELK_SampleCode dst, double scale, double offset,
                      Row row)
{
    const Factors k{scale, offset};
    const Form form = form_of(scale, offset);
    const auto none = [] { return std::uint32_t{0}; };
    return visit_sample_type<ZELK_SampleTypes>(
        src,
        [&](auto s) {
            return visit_sample_type<ZELK_SampleTypes>(
                dst,
                [&](auto d) -> std::uint32_t {
                    using Src = typename decltype(s)::type;
                    using Dst = typename decltype(d)::type;
                    if constexpr (has_convert_vector_row<Src, Dst>) {
                        switch (form) {
                        case Form::add:
                            return row.template operator()<Src, Dst, Form::add>(k);
                        case Form::multiply:
                            return row.template operator()<Src, Dst, Form::multiply>(k);
                        default:
                            return row.template operator()<Src, Dst, Form::multiply_add>(k);
                        }
                    } else {
                        return 0;
                    }
                },
                none);
        },
        none);
}

}  // namespace

std::uint32_t convert_row_sse2(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                               unsigned char* out, std::uint32_t n, double scale, double offset)
{
    return by_pair(src, dst, scale, offset, [&]<class Src, class Dst, Form F>(const Factors& k) {
        return row_sse2<Src, Dst, F>(in, out, n, k);
    });
}

std::uint32_t convert_row_avx2(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                               unsigned char* out, std::uint32_t n, double scale, double offset)
{
    if (!cpu_features().avx2)
        return 0;
    return by_pair(src, dst, scale, offset, [&]<class Src, class Dst, Form F>(const Factors& k) {
        return row_avx2<Src, Dst, F>(in, out, n, k);
    });
}

std::uint32_t convert_row_vector(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                                 unsigned char* out, std::uint32_t n, double scale, double offset)
{
    if (cpu_features().avx2)
        return convert_row_avx2(src, dst, in, out, n, scale, offset);
    return convert_row_sse2(src, dst, in, out, n, scale, offset);
}

#else

std::uint32_t convert_row_sse2(ZELK_SampleCode, ZELK_SampleCode, const unsigned char*,
                               unsigned char*, std::uint32_t, double, double)
{
    return 0;
}
std::uint32_t convert_row_avx2(ZELK_SampleCode, ZELK_SampleCode, const unsigned char*,
                               unsigned char*, std::uint32_t, double, double)
{
    return 0;
}
std::uint32_t convert_row_vector(ZELK_SampleCode, ZELK_SampleCode, const unsigned char*,
                                 unsigned char*, std::uint32_t, double, double)
{
    return 0;
}

#endif

}  // namespace zelk
