/*
 * Expands 1-bit data to byte samples 32 at a time and tells the caller how far it got. The public
 * function looks at the processor's features at run time and either enters the AVX2 loop or
 * returns 0. process_line() goes on from the returned index with table copies, so a count below
 * the line's length is a normal result.
 */
#include "zelk_convert1to8xnbitsrow.h"

#include <cstring>

#include "zelk_cpufeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define ZELK_EXPAND_BITS_VECTOR 1
#endif

namespace zelk {

#if defined(ZELK_EXPAND_BITS_VECTOR)

namespace {

__attribute__((target("avx2"))) std::uint32_t expand_avx2(const unsigned char* in,
                                                          std::uint32_t bytes, unsigned char clear,
                                                          unsigned char set, unsigned char* out)
{
    // Every 128-bit half holds the four source bytes; the first half spreads bytes 0 and 1, the
    // second bytes 2 and 3.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2,
                                            2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    // The lowest byte, 0x80, comes first in memory, so the first of each eight output bytes tests
    // the most significant bit.
    const __m256i bit = _mm256_set1_epi64x(0x0102040810204080);
    const __m256i clear_bytes = _mm256_set1_epi8(static_cast<char>(clear));
    const __m256i set_bytes = _mm256_set1_epi8(static_cast<char>(set));
    std::uint32_t i = 0;
    // Since i stays at or below bytes, the subtraction cannot wrap, as i + 4 could. Ten bytes take
    // steps at 0 and 4 and return 8.
    for (; bytes - i >= 4; i += 4) {
        std::int32_t four;
        std::memcpy(&four, in + i, 4);
        const __m256i v = _mm256_shuffle_epi8(_mm256_set1_epi32(four), spread);
        const __m256i on = _mm256_cmpeq_epi8(_mm256_and_si256(v, bit), bit);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + std::size_t{8} * i),
                            _mm256_blendv_epi8(clear_bytes, set_bytes, on));
    }
    return i;
}

}  // namespace

std::uint32_t expand_bits_avx2(const unsigned char* in, std::uint32_t bytes, unsigned char clear,
                               unsigned char set, unsigned char* out)
{
    return cpu_features().avx2 ? expand_avx2(in, bytes, clear, set, out) : 0;
}

#else

std::uint32_t expand_bits_avx2(const unsigned char*, std::uint32_t, unsigned char, unsigned char,
                               unsigned char*)
{
    return 0;
}

#endif

}  // namespace zelk
