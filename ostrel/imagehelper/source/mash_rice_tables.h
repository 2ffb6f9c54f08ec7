// Lookup tables for the Rice codes of mash residuals, computed at compile time from the Rice
// rule so that they are constant data shared by every call.
//
// A Rice code with parameter k (0 to 6) counts up to seven 0 bits (q), then, when q < 7, a 1 bit
// and k bits x give v = q * 2^k + x; seven 0 bits are an escape: one further bit that is not
// examined and 8 bits r give v = r + 1. v is folded into a residual: v / 2 for even v, 256 -
// (v + 1) / 2 for odd v (all modulo 256).
//
// For each k a table indexed by the next 9 bits of the stream says whether no complete short code
// (kind 0: too long or an escape), one code (kind 1) or two consecutive codes (kind 2) lie in
// those bits, with their residuals and lengths.
#pragma once

#include <array>
#include <cstdint>

namespace ostrel {

// Four bytes, so that one load brings a whole entry into a register. The kind is held by the
// lengths: no first code (kind 0), a first code only (kind 1), or both (kind 2).
struct alignas(4) MashRiceEntry {
    uint8_t length1;  // bits of the first code, 0 for kind 0
    uint8_t length2;  // bits of both codes together, 0 unless kind 2
    uint8_t residual1;
    uint8_t residual2;

    constexpr unsigned kind() const { return length1 == 0 ? 0 : length2 == 0 ? 1 : 2; }
};

inline constexpr unsigned MASH_RICE_MAX_K = 6;
inline constexpr unsigned MASH_RICE_ESCAPE_ZEROS = 7;
inline constexpr unsigned MASH_RICE_ESCAPE_BITS = 16;  // the longest code
inline constexpr unsigned MASH_RICE_TABLE_BITS = 9;

constexpr uint8_t mashFoldResidual(unsigned v)
{
    v &= 0xFF;
    return static_cast<uint8_t>((v & 1) == 0 ? v / 2 : 256 - (v + 1) / 2);
}

using MashResidualTable = std::array<uint8_t, 256>;
using MashLeadingZeroTable = std::array<uint8_t, 128>;
using MashRiceTable = std::array<MashRiceEntry, 1u << MASH_RICE_TABLE_BITS>;
using MashRiceTables = std::array<MashRiceTable, MASH_RICE_MAX_K + 1>;

constexpr MashResidualTable makeMashResidualTable()
{
    MashResidualTable table{};
    for (unsigned v = 0; v < 256; ++v)
        table[v] = mashFoldResidual(v);
    return table;
}

// Leading 0 bits of a 7-bit value, 7 for 0.
constexpr MashLeadingZeroTable makeMashLeadingZeroTable()
{
    MashLeadingZeroTable table{};
    for (unsigned v = 0; v < 128; ++v) {
        unsigned zeros = 0;
        while (zeros < 7 && (v & (0x40u >> zeros)) == 0)
            ++zeros;
        table[v] = static_cast<uint8_t>(zeros);
    }
    return table;
}

// Decodes one short code from the top `width` bits of `bits`; its length, or 0 when no complete
// non-escape code lies there.
constexpr unsigned mashShortRice(unsigned bits, unsigned width, unsigned k, uint8_t& residual)
{
    unsigned q = 0;
    while (q < width && (bits & (1u << (width - 1 - q))) == 0)
        ++q;
    if (q >= MASH_RICE_ESCAPE_ZEROS || q + 1 + k > width)
        return 0;
    const unsigned length = q + 1 + k;
    const unsigned x = (bits >> (width - length)) & ((1u << k) - 1);
    residual = mashFoldResidual((q << k) + x);
    return length;
}

constexpr MashRiceTables makeMashRiceTables()
{
    MashRiceTables tables{};
    for (unsigned k = 0; k <= MASH_RICE_MAX_K; ++k) {
        for (unsigned index = 0; index < (1u << MASH_RICE_TABLE_BITS); ++index) {
            MashRiceEntry entry{};
            const unsigned first = mashShortRice(index, MASH_RICE_TABLE_BITS, k, entry.residual1);
            if (first != 0) {
                entry.length1 = static_cast<uint8_t>(first);
                const unsigned restWidth = MASH_RICE_TABLE_BITS - first;
                const unsigned rest = index & ((1u << restWidth) - 1);
                const unsigned second = mashShortRice(rest, restWidth, k, entry.residual2);
                if (second != 0)
                    entry.length2 = static_cast<uint8_t>(first + second);
            }
            tables[k][index] = entry;
        }
    }
    return tables;
}

inline constexpr MashResidualTable MASH_RESIDUALS = makeMashResidualTable();
inline constexpr MashLeadingZeroTable MASH_LEADING_ZEROS = makeMashLeadingZeroTable();
inline constexpr MashRiceTables MASH_RICE_TABLES = makeMashRiceTables();

}  // namespace ostrel
