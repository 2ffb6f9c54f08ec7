#include "zelk_graythresholdfastrows.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define ZELK_THRESHOLD_VECTOR 1
#endif

namespace zelk {

#if defined(ZELK_THRESHOLD_VECTOR)

namespace {

// Every byte with its bits in mirrored order.
constexpr std::array<unsigned char, 256> make_bit_mirror()
{
    std::array<unsigned char, 256> table{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned out = 0;
        for (unsigned b = 0; b < 8; ++b)
            if ((v >> b) & 1u)
                out |= 0x80u >> b;
        table[v] = static_cast<unsigned char>(out);
    }
    return table;
}

constexpr std::array<unsigned char, 256> BIT_MIRROR = make_bit_mirror();

std::uint32_t row_8(const unsigned char* in, unsigned char* out, std::uint32_t width,
                    std::uint32_t threshold, unsigned char flip)
{
    const __m128i top = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i limit = _mm_set1_epi8(static_cast<char>(threshold ^ 0x80u));
    std::uint32_t i = 0;
    for (; i + 16 <= width; i += 16, out += 2) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const int mask = _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_xor_si128(v, top), limit));
        out[0] = static_cast<unsigned char>(BIT_MIRROR[mask & 0xFF] ^ flip);
        out[1] = static_cast<unsigned char>(BIT_MIRROR[(mask >> 8) & 0xFF] ^ flip);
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
        const __m128i v =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + std::size_t{i} * 2));
        const __m128i greater = _mm_cmpgt_epi16(_mm_xor_si128(v, top), limit);
        const int mask = _mm_movemask_epi8(_mm_packs_epi16(greater, greater)) & 0xFF;
        out[0] = static_cast<unsigned char>(BIT_MIRROR[mask] ^ flip);
    }
    return i;
}

}  // namespace

std::uint32_t gray_threshold_row_sse2(const unsigned char* in, unsigned char* out,
                                      std::uint32_t width, std::uint32_t threshold, bool invert,
                                      std::size_t sample_bytes)
{
    const unsigned char flip = invert ? 0xFF : 0x00;
    if (sample_bytes == 1 && threshold < 0xFFu)
        return row_8(in, out, width, threshold, flip);
    if (sample_bytes == 2 && threshold < 0xFFFFu)
        return row_16(in, out, width, threshold, flip);
    return 0;
}

#else

std::uint32_t gray_threshold_row_sse2(const unsigned char*, unsigned char*, std::uint32_t,
                                      std::uint32_t, bool, std::size_t)
{
    return 0;
}

#endif

}  // namespace zelk
