#include "zelk_rotate90block.h"

#include "zelk_bitreverse.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define ZELK_ROTATE_VECTOR 1
#endif

namespace {

inline bool bit_at(const unsigned char* line, std::uint32_t i)
{
    return ((line[i >> 3] >> (7 - (i & 7))) & 1u) != 0;
}

inline void set_bit(unsigned char* line, std::uint32_t position)
{
    line[position >> 3] |= static_cast<unsigned char>(0x80u >> (position & 7));
}

// ORs the eight bits of v into a line from bit position p on (bit 7 of v at p). The byte after
// p's is touched only when p is not on a byte boundary, and then holds p + 7.
inline void or_byte_at(unsigned char* line, std::uint32_t p, unsigned int v)
{
    const unsigned int shift = p & 7;
    line[p >> 3] |= static_cast<unsigned char>(v >> shift);
    if (shift != 0)
        line[(p >> 3) + 1] |= static_cast<unsigned char>(v << (8 - shift));
}

// The 8 x 8 bit matrix whose row k is byte k of x (byte 0 the most significant, bit 7 of a
// byte its column 0) turned about its diagonal: row j of the result holds column j.
inline std::uint64_t transpose_bits(std::uint64_t x)
{
    std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x ^= t ^ (t << 28);
    return x;
}

// Where input bit (r, x) of a 1-bit block lands: output line and bit position. Lines are
// taken in the order they land, the k-th at position offset + k.
struct BitTurn {
    std::uint32_t count;
    std::uint32_t rows;
    std::uint32_t offset;
    bool clockwise;
    std::uint32_t line(std::uint32_t x) const { return clockwise ? x : count - 1 - x; }
    std::uint32_t landing(std::uint32_t k) const { return clockwise ? rows - 1 - k : k; }
};

// Input lines landing k0 to k0 + 7: whole input bytes as 8 x 8 transposes (all-white groups
// skipped), the bits after the last whole byte one by one.
void turn_eight_bit_lines(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                          std::uint32_t dst_step, const BitTurn& turn, std::uint32_t k0)
{
    const unsigned char* lines[8];
    for (std::uint32_t k = 0; k < 8; ++k)
        lines[k] = src + std::size_t{turn.landing(k0 + k)} * src_step;
    const std::uint32_t p = turn.offset + k0;
    const std::uint32_t whole = turn.count / 8;
    for (std::uint32_t b = 0; b < whole; ++b) {
        std::uint64_t x = 0;
        for (std::uint32_t k = 0; k < 8; ++k)
            x = (x << 8) | lines[k][b];
        if (x == 0)
            continue;
        x = transpose_bits(x);
        for (std::uint32_t j = 0; j < 8; ++j) {
            const auto v = static_cast<unsigned int>((x >> (56 - 8 * j)) & 0xFFu);
            if (v != 0)
                or_byte_at(dst + std::size_t{turn.line(8 * b + j)} * dst_step, p, v);
        }
    }
    for (std::uint32_t k = 0; k < 8; ++k)
        for (std::uint32_t x = whole * 8; x < turn.count; ++x)
            if (bit_at(lines[k], x))
                set_bit(dst + std::size_t{turn.line(x)} * dst_step, p + k);
}

// Input lines landing first to last - 1, bit by bit.
void turn_bit_lines(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                    std::uint32_t dst_step, const BitTurn& turn, std::uint32_t first,
                    std::uint32_t last)
{
    for (std::uint32_t k = first; k < last; ++k) {
        const unsigned char* in = src + std::size_t{turn.landing(k)} * src_step;
        for (std::uint32_t x = 0; x < turn.count; ++x)
            if (bit_at(in, x))
                set_bit(dst + std::size_t{turn.line(x)} * dst_step, turn.offset + k);
    }
}

}  // namespace

void turn_bit_block_plain(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                          std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                          std::uint32_t offset, bool clockwise)
{
    turn_bit_lines(src, src_step, dst, dst_step, BitTurn{count, rows, offset, clockwise}, 0, rows);
}

void turn_bit_block(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                    std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                    std::uint32_t offset, bool clockwise)
{
    const BitTurn turn{count, rows, offset, clockwise};
    std::uint32_t k0 = 0;
    for (; rows - k0 >= 8; k0 += 8)
        turn_eight_bit_lines(src, src_step, dst, dst_step, turn, k0);
    turn_bit_lines(src, src_step, dst, dst_step, turn, k0, rows);
}

void Rotate90Block1_90::rotate(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                               std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                               std::uint32_t offset)
{
    turn_bit_block(src, src_step, dst, dst_step, count, rows, offset, true);
}

void Rotate90Block1_270::rotate(const unsigned char* src, std::uint32_t src_step,
                                unsigned char* dst, std::uint32_t dst_step, std::uint32_t count,
                                std::uint32_t rows, std::uint32_t)
{
    turn_bit_block(src, src_step, dst, dst_step, count, rows, 0, false);
}

void Rotate90Block1_180::rotate(const unsigned char* src, std::uint32_t src_step,
                                unsigned char* dst, std::uint32_t dst_step, std::uint32_t,
                                std::uint32_t rows, std::uint32_t width)
{
    const std::uint32_t bytes = static_cast<std::uint32_t>((std::uint64_t{width} + 7) / 8);
    const std::uint32_t s = width & 7;
    for (std::uint32_t r = 0; r < rows; ++r) {
        const unsigned char* in = src + std::size_t{r} * src_step;
        unsigned char* out = dst + std::size_t{rows - 1 - r} * dst_step;
        if (s == 0) {
            for (std::uint32_t k = 0; k < bytes; ++k)
                out[k] = zelk::BIT_REVERSED[in[bytes - 1 - k]];
            continue;
        }
        // The last input byte holds s pixels; reversed, they move to the top of output byte 0
        // and every later output byte takes the rest of one reversed byte and the start of the
        // next. The bits after the last input pixel are shifted out.
        for (std::uint32_t k = 0; k + 1 < bytes; ++k)
            out[k] = static_cast<unsigned char>((zelk::BIT_REVERSED[in[bytes - 1 - k]] << (8 - s)) |
                                                (zelk::BIT_REVERSED[in[bytes - 2 - k]] >> s));
        out[bytes - 1] = static_cast<unsigned char>(zelk::BIT_REVERSED[in[0]] << (8 - s));
    }
}

namespace {

// Where input pixel (r, x) of a count x rows block lands: output line and column.
struct Turn {
    std::uint32_t count;
    std::uint32_t rows;
    bool clockwise;
    std::uint32_t line(std::uint32_t x) const { return clockwise ? x : count - 1 - x; }
    std::uint32_t column(std::uint32_t r) const { return clockwise ? rows - 1 - r : r; }
};

template <std::size_t P>
void turn_fixed(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                std::uint32_t dst_step, const Turn& turn, std::uint32_t first_row)
{
    for (std::uint32_t r = first_row; r < turn.rows; ++r) {
        const unsigned char* in = src + std::size_t{r} * src_step;
        unsigned char* column = dst + std::size_t{turn.column(r)} * P;
        for (std::uint32_t x = 0; x < turn.count; ++x)
            std::memcpy(column + std::size_t{turn.line(x)} * dst_step, in + std::size_t{x} * P, P);
    }
}

#if defined(ZELK_ROTATE_VECTOR)

// Eight input lines of single bytes, eight columns at a time, as 8 x 8 transposes: output line
// of column x receives the bytes of the eight lines in the order they land (the last line first
// when turning clockwise). Answers the lines done (a multiple of 8); the columns past the last
// whole group of 8 are done by the byte copies.
std::uint32_t turn_bytes_sse2(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                              std::uint32_t dst_step, const Turn& turn)
{
    const std::uint32_t groups = turn.count / 8 * 8;
    std::uint32_t r0 = 0;
    for (; r0 + 8 <= turn.rows; r0 += 8) {
        const unsigned char* lines[8];
        for (std::uint32_t i = 0; i < 8; ++i)
            lines[i] = src + std::size_t{turn.clockwise ? r0 + 7 - i : r0 + i} * src_step;
        const std::uint32_t column = turn.clockwise ? turn.rows - 8 - r0 : r0;
        for (std::uint32_t x = 0; x < groups; x += 8) {
            __m128i a[8];
            for (int i = 0; i < 8; ++i)
                a[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lines[i] + x));
            const __m128i t0 = _mm_unpacklo_epi8(a[0], a[1]), t1 = _mm_unpacklo_epi8(a[2], a[3]);
            const __m128i t2 = _mm_unpacklo_epi8(a[4], a[5]), t3 = _mm_unpacklo_epi8(a[6], a[7]);
            const __m128i u0 = _mm_unpacklo_epi16(t0, t1), u1 = _mm_unpackhi_epi16(t0, t1);
            const __m128i u2 = _mm_unpacklo_epi16(t2, t3), u3 = _mm_unpackhi_epi16(t2, t3);
            const __m128i v[4] = {_mm_unpacklo_epi32(u0, u2), _mm_unpackhi_epi32(u0, u2),
                                  _mm_unpacklo_epi32(u1, u3), _mm_unpackhi_epi32(u1, u3)};
            for (std::uint32_t j = 0; j < 8; ++j) {
                const __m128i half = j % 2 == 0 ? v[j / 2] : _mm_srli_si128(v[j / 2], 8);
                unsigned char* out = dst + std::size_t{turn.line(x + j)} * dst_step + column;
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out), half);
            }
        }
        // The columns after the last whole group, for these eight lines.
        for (std::uint32_t i = 0; i < 8; ++i) {
            const std::uint32_t r = r0 + i;
            const unsigned char* in = src + std::size_t{r} * src_step;
            for (std::uint32_t x = groups; x < turn.count; ++x)
                dst[std::size_t{turn.line(x)} * dst_step + turn.column(r)] = in[x];
        }
    }
    return r0;
}

#endif

}  // namespace

void turn_pixel_block_plain(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                            std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                            std::size_t pixel_bytes, bool clockwise)
{
    const Turn turn{count, rows, clockwise};
    for (std::uint32_t r = 0; r < rows; ++r) {
        const unsigned char* in = src + std::size_t{r} * src_step;
        unsigned char* column = dst + std::size_t{turn.column(r)} * pixel_bytes;
        for (std::uint32_t x = 0; x < count; ++x)
            std::memcpy(column + std::size_t{turn.line(x)} * dst_step, in + x * pixel_bytes,
                        pixel_bytes);
    }
}

void turn_pixel_block(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                      std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                      std::size_t pixel_bytes, bool clockwise)
{
    const Turn turn{count, rows, clockwise};
    switch (pixel_bytes) {
    case 1: {
        std::uint32_t done = 0;
#if defined(ZELK_ROTATE_VECTOR)
        done = turn_bytes_sse2(src, src_step, dst, dst_step, turn);
#endif
        turn_fixed<1>(src, src_step, dst, dst_step, turn, done);
        return;
    }
    case 2:
        return turn_fixed<2>(src, src_step, dst, dst_step, turn, 0);
    case 3:
        return turn_fixed<3>(src, src_step, dst, dst_step, turn, 0);
    case 4:
        return turn_fixed<4>(src, src_step, dst, dst_step, turn, 0);
    case 6:
        return turn_fixed<6>(src, src_step, dst, dst_step, turn, 0);
    case 8:
        return turn_fixed<8>(src, src_step, dst, dst_step, turn, 0);
    default:
        return turn_pixel_block_plain(src, src_step, dst, dst_step, count, rows, pixel_bytes,
                                      clockwise);
    }
}
