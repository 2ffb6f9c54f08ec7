#include "zelk_reversechannelrow.h"

#include "zelk_cpufeatures.h"

#include <array>

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define ZELK_REVERSE_VECTOR 1
#endif

namespace zelk {

namespace {

inline bool bit_at(const unsigned char* row, std::uint64_t k)
{
    return ((row[k >> 3] >> (7u - (k & 7u))) & 1u) != 0;
}

inline void set_bit(unsigned char* row, std::uint64_t k)
{
    row[k >> 3] = static_cast<unsigned char>(row[k >> 3] | (0x80u >> (k & 7u)));
}

// Every byte with the bits of each of its two nibbles in mirrored order.
constexpr std::array<unsigned char, 256> make_nibble_mirror()
{
    std::array<unsigned char, 256> table{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned out = 0;
        for (unsigned b = 0; b < 4; ++b) {
            if ((v >> b) & 1u)
                out |= 1u << (3u - b);
            if ((v >> (4u + b)) & 1u)
                out |= 1u << (7u - b);
        }
        table[v] = static_cast<unsigned char>(out);
    }
    return table;
}

constexpr std::array<unsigned char, 256> NIBBLE_MIRROR = make_nibble_mirror();

// Pixels [first, width) bit by bit into a cleared row.
void reverse_bits(const unsigned char* src, unsigned char* dst, std::uint32_t first,
                  std::uint32_t width, std::uint16_t channels)
{
    for (std::uint64_t p = first; p < width; ++p) {
        const std::uint64_t base = p * channels;
        for (std::uint16_t c = 0; c < channels; ++c) {
            if (bit_at(src, base + (channels - 1u - c)))
                set_bit(dst, base + c);
        }
    }
}

// 8 pixels of 3 channels in 3 bytes, read as one 24-bit word (first bit most significant):
// the middle channel stays, the outer two swap places.
void reverse_groups_of_3(const unsigned char* src, unsigned char* dst, std::uint32_t groups)
{
    // Masks of the first, middle and last channel of each pixel in the 24-bit word.
    constexpr std::uint32_t FIRST = 0x924924u;
    constexpr std::uint32_t MIDDLE = FIRST >> 1;
    constexpr std::uint32_t LAST = FIRST >> 2;
    for (std::uint32_t g = 0; g < groups; ++g, src += 3, dst += 3) {
        const std::uint32_t w =
            (std::uint32_t{src[0]} << 16) | (std::uint32_t{src[1]} << 8) | src[2];
        const std::uint32_t r = (w & MIDDLE) | ((w & FIRST) >> 2) | ((w & LAST) << 2);
        dst[0] = static_cast<unsigned char>(r >> 16);
        dst[1] = static_cast<unsigned char>(r >> 8);
        dst[2] = static_cast<unsigned char>(r);
    }
}

#if defined(ZELK_REVERSE_VECTOR)

// The byte order of one 16-byte step over pixels of channels samples of sample bytes: the
// whole pixels in it reversed, the bytes after them (fewer than a pixel) in place.
constexpr std::array<unsigned char, 16> step_order(std::size_t channels, std::size_t sample)
{
    const std::size_t pixel = channels * sample;
    const std::size_t k = 16 / pixel;
    std::array<unsigned char, 16> order{};
    for (std::size_t i = 0; i < 16; ++i) {
        const std::size_t p = i / pixel, c = i % pixel / sample, b = i % sample;
        order[i] =
            static_cast<unsigned char>(p < k ? p * pixel + (channels - 1 - c) * sample + b : i);
    }
    return order;
}

// The orders of 3 and 4 channels of 1- and 2-byte samples, made once rather than per row.
alignas(16) constexpr std::array<unsigned char, 16> STEP_ORDERS[2][2] = {
    {step_order(3, 1), step_order(3, 2)}, {step_order(4, 1), step_order(4, 2)}};

// One 16-byte step: k whole pixels of the vector reversed; the bytes after them (fewer than a
// pixel) are copied as they are and overwritten by the next step. channels is 3 or 4, sample 1
// or 2.
__attribute__((target("ssse3"))) std::uint32_t
reverse_vector(const unsigned char* src, unsigned char* dst, std::uint32_t pixels,
               std::size_t channels, std::size_t sample)
{
    const std::size_t pixel = channels * sample;
    const std::size_t k = 16 / pixel;
    const __m128i mask = _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(STEP_ORDERS[channels - 3][sample - 1].data()));
    // Each step reads and writes 16 bytes, so it stops while 16 bytes of the row remain.
    const std::size_t bytes = std::size_t{pixels} * pixel;
    const std::size_t step = k * pixel;
    std::size_t at = 0;
    // Four independent steps at a time, then one by one.
    for (; at + 3 * step + 16 <= bytes; at += 4 * step) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at + step));
        const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at + 2 * step));
        const __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at + 3 * step));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at), _mm_shuffle_epi8(v0, mask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at + step), _mm_shuffle_epi8(v1, mask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at + 2 * step),
                         _mm_shuffle_epi8(v2, mask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at + 3 * step),
                         _mm_shuffle_epi8(v3, mask));
    }
    for (; at + 16 <= bytes; at += step) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at), _mm_shuffle_epi8(v, mask));
    }
    return static_cast<std::uint32_t>(at / pixel);
}

#endif

}  // namespace

std::uint32_t reverse_channel_row_vector(const unsigned char* src, unsigned char* dst,
                                         std::uint32_t pixels, std::uint16_t channels,
                                         std::size_t sample_bytes)
{
#if defined(ZELK_REVERSE_VECTOR)
    if (cpu_features().ssse3)
        return reverse_vector(src, dst, pixels, channels, sample_bytes);
#else
    (void)src, (void)dst, (void)pixels, (void)channels, (void)sample_bytes;
#endif
    return 0;
}

void reverse_channel_row_1bit(const unsigned char* src, unsigned char* dst, std::uint32_t width,
                              std::uint16_t channels, std::uint32_t line_bytes)
{
    std::memset(dst, 0, line_bytes);
    if (channels == 3) {
        // Whole groups only where at least one byte of the line follows them.
        const std::uint32_t groups = line_bytes == 0 ? 0 : (line_bytes - 1) / 3;
        reverse_groups_of_3(src, dst, groups);
        reverse_bits(src, dst, groups * 8, width, channels);
    } else if (channels == 4) {
        const std::uint32_t whole = width / 2;
        for (std::uint32_t i = 0; i < whole; ++i)
            dst[i] = NIBBLE_MIRROR[src[i]];
        if (width % 2 != 0)
            dst[whole] = static_cast<unsigned char>(NIBBLE_MIRROR[src[whole]] & 0xF0u);
    } else {
        reverse_bits(src, dst, 0, width, channels);
    }
}

}  // namespace zelk
