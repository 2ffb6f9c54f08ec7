// The saturating vector rows of the pixel operators (zelk_oppixelsrows.h): Add and Sub of 8-
// and 16-bit integer samples as the processor's saturating lane operations.
#include "zelk_oppixelsrows.h"

#include "zelk_cpufeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define ZELK_OPPIXELS_VECTOR 1
#endif

namespace zelk {

#if defined(ZELK_OPPIXELS_VECTOR)

namespace {

// The saturating sum or difference of two vectors of T.
template <class T, bool Subtract> inline __m128i saturate(__m128i b, __m128i o)
{
    if constexpr (std::is_same_v<T, unsigned char>)
        return Subtract ? _mm_subs_epu8(b, o) : _mm_adds_epu8(b, o);
    else if constexpr (std::is_same_v<T, char>)
        return Subtract ? _mm_subs_epi8(b, o) : _mm_adds_epi8(b, o);
    else if constexpr (std::is_same_v<T, unsigned short>)
        return Subtract ? _mm_subs_epu16(b, o) : _mm_adds_epu16(b, o);
    else
        return Subtract ? _mm_subs_epi16(b, o) : _mm_adds_epi16(b, o);
}

template <class T, bool Subtract>
__attribute__((target("avx2"))) inline __m256i saturate(__m256i b, __m256i o)
{
    if constexpr (std::is_same_v<T, unsigned char>)
        return Subtract ? _mm256_subs_epu8(b, o) : _mm256_adds_epu8(b, o);
    else if constexpr (std::is_same_v<T, char>)
        return Subtract ? _mm256_subs_epi8(b, o) : _mm256_adds_epi8(b, o);
    else if constexpr (std::is_same_v<T, unsigned short>)
        return Subtract ? _mm256_subs_epu16(b, o) : _mm256_adds_epu16(b, o);
    else
        return Subtract ? _mm256_subs_epi16(b, o) : _mm256_adds_epi16(b, o);
}

template <class T, bool Subtract>
std::uint32_t row_sse2(unsigned char* out, const unsigned char* base, const unsigned char* operand,
                       std::uint32_t n)
{
    constexpr std::uint32_t STEP = 16 / sizeof(T);
    std::uint32_t i = 0;
    for (; i + STEP <= n; i += STEP) {
        const std::size_t k = std::size_t{i} * sizeof(T);
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + k));
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(operand + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), saturate<T, Subtract>(b, o));
    }
    return i;
}

template <class T, bool Subtract>
__attribute__((target("avx2"))) std::uint32_t
row_avx2(unsigned char* out, const unsigned char* base, const unsigned char* operand,
         std::uint32_t n)
{
    constexpr std::uint32_t STEP = 32 / sizeof(T);
    std::uint32_t i = 0;
    for (; i + STEP <= n; i += STEP) {
        const std::size_t k = std::size_t{i} * sizeof(T);
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + k));
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(operand + k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), saturate<T, Subtract>(b, o));
    }
    return i;
}

// Rows of at least this many output bytes (a whole page summed in one run into the caller's
// memory) are stored past the caches: so large an output is not read again soon, and streaming
// stores need not read each output line in first.
constexpr std::uint64_t STREAM_BYTES = std::uint64_t{4} << 20;

// The AVX2 row with streaming stores for n >= STREAM_BYTES / sizeof(T) samples into out, which
// shares no byte with base or operand and is aligned for T: one unaligned step at the start,
// then aligned steps from out's first 32-byte boundary (the samples between written twice, to
// the same bytes).
template <class T, bool Subtract>
__attribute__((target("avx2"))) std::uint32_t
row_avx2_stream(unsigned char* out, const unsigned char* base, const unsigned char* operand,
                std::uint32_t n)
{
    constexpr std::uint32_t STEP = 32 / sizeof(T);
    const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base));
    const __m256i o0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(operand));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), saturate<T, Subtract>(b0, o0));
    std::uint32_t i = static_cast<std::uint32_t>((32 - reinterpret_cast<std::uintptr_t>(out) % 32) %
                                                 32 / sizeof(T));
    for (; i + STEP <= n; i += STEP) {
        const std::size_t k = std::size_t{i} * sizeof(T);
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + k));
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(operand + k));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + k), saturate<T, Subtract>(b, o));
    }
    _mm_sfence();
    return i;
}

// Whether a row of n samples of T into out can take the streaming stores.
template <class T>
bool streams(unsigned char* out, const unsigned char* base, const unsigned char* operand,
             std::uint32_t n)
{
    const std::uint64_t bytes = std::uint64_t{n} * sizeof(T);
    const auto apart = [&](const unsigned char* in) {
        const auto x = reinterpret_cast<std::uintptr_t>(out);
        const auto y = reinterpret_cast<std::uintptr_t>(in);
        return x + bytes <= y || y + bytes <= x;
    };
    return bytes >= STREAM_BYTES && reinterpret_cast<std::uintptr_t>(out) % sizeof(T) == 0 &&
           apart(base) && apart(operand);
}

using Narrow = ZELK_SampleTypeList<unsigned char, char, unsigned short, short>;

// row.operator()<T, Subtract>() for the type's code; 0 for other types.
template <class Row> std::uint32_t by_type(bool subtract, ZELK_SampleCode type, Row row)
{
    return visit_sample_type<Narrow>(
        type,
        [&](auto t) {
            using T = typename decltype(t)::type;
            return subtract ? row.template operator()<T, true>()
                            : row.template operator()<T, false>();
        },
        [] { return std::uint32_t{0}; });
}

}  // namespace

std::uint32_t saturating_row_sse2(bool subtract, ZELK_SampleCode type, unsigned char* out,
                                  const unsigned char* base, const unsigned char* operand,
                                  std::uint32_t n)
{
    return by_type(subtract, type, [&]<class T, bool Subtract>() {
        return row_sse2<T, Subtract>(out, base, operand, n);
    });
}

std::uint32_t saturating_row_avx2(bool subtract, ZELK_SampleCode type, unsigned char* out,
                                  const unsigned char* base, const unsigned char* operand,
                                  std::uint32_t n)
{
    if (!cpu_features().avx2)
        return 0;
    return by_type(subtract, type, [&]<class T, bool Subtract>() {
        return row_avx2<T, Subtract>(out, base, operand, n);
    });
}

std::uint32_t saturating_row_vector(bool subtract, ZELK_SampleCode type, unsigned char* out,
                                    const unsigned char* base, const unsigned char* operand,
                                    std::uint32_t n)
{
    if (!cpu_features().avx2)
        return saturating_row_sse2(subtract, type, out, base, operand, n);
    // The half step the AVX2 row leaves (a 2480-byte line ends in one) is one SSE2 step, not
    // up to sixteen scalar samples.
    return by_type(subtract, type, [&]<class T, bool Subtract>() {
        const std::uint32_t done = streams<T>(out, base, operand, n)
                                       ? row_avx2_stream<T, Subtract>(out, base, operand, n)
                                       : row_avx2<T, Subtract>(out, base, operand, n);
        const std::size_t skip = std::size_t{done} * sizeof(T);
        return done + row_sse2<T, Subtract>(out + skip, base + skip, operand + skip, n - done);
    });
}

#else

std::uint32_t saturating_row_sse2(bool, ZELK_SampleCode, unsigned char*, const unsigned char*,
                                  const unsigned char*, std::uint32_t)
{
    return 0;
}
std::uint32_t saturating_row_avx2(bool, ZELK_SampleCode, unsigned char*, const unsigned char*,
                                  const unsigned char*, std::uint32_t)
{
    return 0;
}
std::uint32_t saturating_row_vector(bool, ZELK_SampleCode, unsigned char*, const unsigned char*,
                                    const unsigned char*, std::uint32_t)
{
    return 0;
}

#endif

}  // namespace zelk
