/*
 * Packs grey samples into threshold bits a vector at a time and returns how many samples were
 * done, so that the caller can hand the remainder to a narrower row. The two exported functions
 * turn the invert flag into a byte mask, check sample size and threshold, and pick an inner row; a
 * return of 0 means nothing was written. Builds without SSE2 get versions that do just that. No
 * state is kept between calls.
 */
#include "zelk_graythresholdfastrows.h"

#include <cstring>

#include "zelk_bitreverse.h"
#include "zelk_cpufeatures.h"

#if defined(__SSE2__)
#include <immintrin.h>
// The macro follows the build's SSE2 baseline alone; the AVX2 row gets its instruction set from
// its own target attribute and is chosen at run time.
#define ZELK_THRESHOLD_VECTOR 1
#endif

namespace zelk {

#if defined(ZELK_THRESHOLD_VECTOR)

namespace {

std::uint32_t row_8(const unsigned char* in, unsigned char* out, std::uint32_t width,
                    std::uint32_t threshold, unsigned char flip)
{
    const __m128i top = _mm_set1_epi8(static_cast<char>(0x80));
    // With threshold 127 the limit becomes 0xFF, or -1 signed: sample 128 turns into 0 and passes,
    // sample 127 turns into -1 and does not.
    const __m128i limit = _mm_set1_epi8(static_cast<char>(threshold ^ 0x80u));
    std::uint32_t i = 0;
    for (; i + 16 <= width; i += 16, out += 2) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const int mask = _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_xor_si128(v, top), limit));
        out[0] = static_cast<unsigned char>(BIT_REVERSED[mask & 0xFF] ^ flip);
        out[1] = static_cast<unsigned char>(BIT_REVERSED[(mask >> 8) & 0xFF] ^ flip);
    }
    return i;
}

std::uint32_t row_16(const unsigned char* in, unsigned char* out, std::uint32_t width,
                     std::uint32_t threshold, unsigned char flip)
{
    const __m128i top = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i limit = _mm_set1_epi16(static_cast<short>(threshold ^ 0x8000u));
    std::uint32_t i = 0;
    for (; i + 8 <= width; i += 8, ++out) {
        // The index is widened before doubling, so the byte offset of a 16-bit sample cannot wrap
        // at 32 bits.
        const __m128i v =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + std::size_t{i} * 2));
        const __m128i greater = _mm_cmpgt_epi16(_mm_xor_si128(v, top), limit);
        // Packing saturates each 16-bit 0xFFFF to a byte 0xFF and keeps 0 as 0. The same vector
        // fills both halves, so the upper eight mask bits are a copy and are dropped.
        const int mask = _mm_movemask_epi8(_mm_packs_epi16(greater, greater)) & 0xFF;
        out[0] = static_cast<unsigned char>(BIT_REVERSED[mask] ^ flip);
    }
    return i;
}

// 32 samples of 8 bits per step. Within each group of 8 the samples are first put in reverse
// order (a byte shuffle stays inside its 128-bit half), so that the byte mask of the comparison
// has the group's first sample in bit 7 of its byte: the four mask bytes are the output bytes.
__attribute__((target("avx2"))) std::uint32_t row_8_avx2(const unsigned char* in,
                                                         unsigned char* out, std::uint32_t width,
                                                         std::uint32_t threshold,
                                                         unsigned char flip)
{
    // Sample 0 moves to byte 7 and so to mask bit 7, which is why this row needs no bit-reversal
    // table.
    const __m256i reverse = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,
                                             7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    const __m256i top = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i limit = _mm256_set1_epi8(static_cast<char>(threshold ^ 0x80u));
    // The multiplication repeats the flip byte in all four output bytes: 0xFF gives 0xFFFFFFFF, 0
    // stays 0.
    const std::uint32_t flips = 0x01010101u * flip;
    std::uint32_t i = 0;
    for (; i + 32 <= width; i += 32, out += 4) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i greater =
            _mm256_cmpgt_epi8(_mm256_xor_si256(_mm256_shuffle_epi8(v, reverse), top), limit);
        const std::uint32_t bits =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(greater)) ^ flips;
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
        std::memcpy(out, bytes, 4);
    }
    return i;
}

}  // namespace

std::uint32_t gray_threshold_row_sse2(const unsigned char* in, unsigned char* out,
                                      std::uint32_t width, std::uint32_t threshold, bool invert,
                                      std::size_t sample_bytes)
{
    const unsigned char flip = invert ? 0xFF : 0x00;
    // The limit is narrowed to the sample size, so a threshold of 256 would act as 0; such values
    // are left to the scalar row.
    if (sample_bytes == 1 && threshold < 0xFFu)
        return row_8(in, out, width, threshold, flip);
    if (sample_bytes == 2 && threshold < 0xFFFFu)
        return row_16(in, out, width, threshold, flip);
    return 0;
}

std::uint32_t gray_threshold_row_avx2(const unsigned char* in, unsigned char* out,
                                      std::uint32_t width, std::uint32_t threshold, bool invert,
                                      std::size_t sample_bytes)
{
    // The processor test must come before the call, since row_8_avx2 contains instructions that
    // other processors cannot execute.
    if (sample_bytes != 1 || threshold >= 0xFFu || !cpu_features().avx2)
        return 0;
    return row_8_avx2(in, out, width, threshold, invert ? 0xFF : 0x00);
}

#else

std::uint32_t gray_threshold_row_sse2(const unsigned char*, unsigned char*, std::uint32_t,
                                      std::uint32_t, bool, std::size_t)
{
    return 0;
}

std::uint32_t gray_threshold_row_avx2(const unsigned char*, unsigned char*, std::uint32_t,
                                      std::uint32_t, bool, std::size_t)
{
    // With 0 from both functions the scalar row starts at sample 0 and does the whole line.
    return 0;
}

#endif

}  // namespace zelk
