// A 256-entry byte table as sixteen 16-byte pieces: piece j holds the entries of the samples
// whose high four bits are j, and a byte shuffle looks up sixteen of them at once by the low
// four bits. For each piece the sample v becomes x = v - 16 j (modulo 256) and the shuffle
// index x + 0x70 with unsigned saturation: x is below 16 only for v's own piece, where the index
// is 0x70 + (v & 15) (the high bit clear, so the shuffle takes entry v & 15), and every other
// piece sees an index of 0x80 or more, whose shuffle gives 0. The OR of the sixteen shuffles is
// then the entry of each sample. Cost: four vector operations per piece per 32 samples, against
// one load of the sample and one of its entry per sample in the scalar row.
#include "zelk_lutvectorrow.h"

#include "zelk_cpufeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define ZELK_LUT_VECTOR 1
#endif

namespace zelk {

int lut_xor_mask(const unsigned char* table)
{
    const unsigned mask = table[0];
    for (unsigned v = 1; v < 256; ++v)
        if (table[v] != (v ^ mask))
            return -1;
    return static_cast<int>(mask);
}

void lut_xor_row(const unsigned char* in, unsigned char* out, unsigned char mask,
                 std::size_t samples)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i m = _mm_set1_epi8(static_cast<char>(mask));
    for (; samples - i >= 16; i += 16)
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + i),
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), m));
#endif
    for (; i < samples; ++i)
        out[i] = static_cast<unsigned char>(in[i] ^ mask);
}

#if defined(ZELK_LUT_VECTOR)

namespace {

__attribute__((target("avx2"))) std::size_t bytes_avx2(const unsigned char* in, unsigned char* out,
                                                       const unsigned char* table,
                                                       std::size_t samples)
{
    __m256i piece[16];
    for (int j = 0; j < 16; ++j)
        piece[j] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 * j)));
    const __m256i step = _mm256_set1_epi8(16);
    const __m256i bias = _mm256_set1_epi8(0x70);
    std::size_t i = 0;
    for (; samples - i >= 32; i += 32) {
        __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        __m256i entries = _mm256_setzero_si256();
        for (int j = 0; j < 16; ++j) {
            entries =
                _mm256_or_si256(entries, _mm256_shuffle_epi8(piece[j], _mm256_adds_epu8(x, bias)));
            x = _mm256_sub_epi8(x, step);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), entries);
    }
    return i;
}

}  // namespace

std::size_t lut_bytes_avx2(const unsigned char* in, unsigned char* out, const unsigned char* table,
                           std::size_t samples)
{
    return cpu_features().avx2 ? bytes_avx2(in, out, table, samples) : 0;
}

#else

std::size_t lut_bytes_avx2(const unsigned char*, unsigned char*, const unsigned char*, std::size_t)
{
    return 0;
}

#endif

}  // namespace zelk
