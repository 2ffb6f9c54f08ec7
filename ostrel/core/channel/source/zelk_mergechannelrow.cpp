#include "zelk_mergechannelrow.h"

#include <array>

namespace zelk {

namespace {

// Bit 7 - p of a byte moved to bit 8N - 1 - pN of an 8N-bit word: the 8 pixels of one input
// spread to every N-th bit, the first pixel most significant.
template <std::uint32_t N> constexpr std::array<std::uint32_t, 256> make_spread()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t v = 0; v < 256; ++v) {
        std::uint32_t out = 0;
        for (std::uint32_t p = 0; p < 8; ++p) {
            if ((v >> (7u - p)) & 1u)
                out |= std::uint32_t{1} << (8u * N - 1u - p * N);
        }
        table[v] = out;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> SPREAD_3 = make_spread<3>();
constexpr std::array<std::uint32_t, 256> SPREAD_4 = make_spread<4>();

// Whole groups of 8 pixels of N inputs into N output bytes each.
template <std::uint32_t N>
void merge_groups(const unsigned char* const* lines, std::uint32_t groups, unsigned char* out,
                  const std::array<std::uint32_t, 256>& spread)
{
    for (std::uint32_t g = 0; g < groups; ++g, out += N) {
        std::uint32_t word = 0;
        for (std::uint32_t k = 0; k < N; ++k)
            word |= spread[lines[k][g]] >> k;
        for (std::uint32_t b = 0; b < N; ++b)
            out[b] = static_cast<unsigned char>(word >> (8u * (N - 1u - b)));
    }
}

}  // namespace

void merge_channel_row_1bit(const unsigned char* const* lines, std::uint32_t inputs,
                            std::uint32_t width, unsigned char* out, std::uint32_t line_bytes)
{
    std::memset(out, 0, line_bytes);
    std::uint32_t first = 0;
    if (inputs == 3) {
        merge_groups<3>(lines, width / 8, out, SPREAD_3);
        first = width / 8 * 8;
    } else if (inputs == 4) {
        merge_groups<4>(lines, width / 8, out, SPREAD_4);
        first = width / 8 * 8;
    }
    for (std::uint64_t p = first; p < width; ++p) {
        for (std::uint32_t k = 0; k < inputs; ++k) {
            if (((lines[k][p >> 3] >> (7u - (p & 7u))) & 1u) != 0) {
                const std::uint64_t bit = p * inputs + k;
                out[bit >> 3] = static_cast<unsigned char>(out[bit >> 3] | (0x80u >> (bit & 7u)));
            }
        }
    }
}

}  // namespace zelk
