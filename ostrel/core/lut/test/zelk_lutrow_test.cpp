// The lookup row with one table for every channel (the run of whole steps) against the row that
// reads each channel's table on its own: the same bytes, for 8- and 16-bit samples, signed and
// unsigned, entries of 1, 2, 4 and 8 bytes, 1 to 4 channels, widths 1 to 70 and a long one, at
// odd offsets; and both against the table read by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "zelk_lutrow.h"

namespace {

template <class Tin, class Tout> void compare()
{
    std::mt19937 random(5);
    constexpr long long min = std::numeric_limits<Tin>::min();
    constexpr std::size_t entries = std::size_t{1} << (8 * sizeof(Tin));
    // The table, and a copy of it for each channel at addresses of their own.
    std::vector<unsigned char> table(entries * sizeof(Tout));
    for (auto& b : table)
        b = static_cast<unsigned char>(random());
    std::vector<std::vector<unsigned char>> copies(4, table);
    // Entry of value 0: signed samples index below it.
    const std::size_t zero = static_cast<std::size_t>(-min) * sizeof(Tout);
    std::uniform_int_distribution<long long> any(min, std::numeric_limits<Tin>::max());
    for (std::uint32_t channels = 1; channels <= 4; ++channels)
        for (std::uint32_t width : {1u, 2u, 3u, 5u, 7u, 8u, 9u, 16u, 17u, 31u, 33u, 70u, 1001u}) {
            const std::size_t samples = std::size_t{width} * channels;
            const std::size_t offset = 1 + width % 5;
            std::vector<unsigned char> in((offset + samples) * sizeof(Tin));
            std::vector<Tin> values(samples);
            for (std::size_t i = 0; i < samples; ++i) {
                values[i] = static_cast<Tin>(i < 2 ? (i == 0 ? min : -min - 1) : any(random));
                std::memcpy(&in[(offset + i) * sizeof(Tin)], &values[i], sizeof(Tin));
            }
            const unsigned char* src = in.data() + offset * sizeof(Tin);
            const unsigned char *one[4], *own[4];
            for (std::uint32_t c = 0; c < 4; ++c) {
                one[c] = table.data() + zero;
                own[c] = copies[c].data() + zero;
            }
            std::vector<unsigned char> shared(samples * sizeof(Tout) + 8, 0x5A);
            std::vector<unsigned char> separate(samples * sizeof(Tout) + 8, 0x5A);
            zelk::lut_row<Tin, Tout>(src, shared.data() + 1, one, width, channels);
            zelk::lut_row<Tin, Tout>(src, separate.data() + 1, own, width, channels);
            const std::string where = std::to_string(sizeof(Tin)) + "-byte samples, " +
                                      std::to_string(sizeof(Tout)) + "-byte entries, " +
                                      std::to_string(channels) + " channels, width " +
                                      std::to_string(width);
            ASSERT_EQ(shared, separate) << where;
            for (std::size_t i = 0; i < samples; ++i) {
                const std::size_t at = zero + static_cast<std::ptrdiff_t>(values[i]) * sizeof(Tout);
                ASSERT_EQ(std::memcmp(&shared[1 + i * sizeof(Tout)], &table[at], sizeof(Tout)), 0)
                    << where << ", sample " << i;
            }
            EXPECT_EQ(shared[0], 0x5A) << where;
            for (std::size_t i = 1 + samples * sizeof(Tout); i < shared.size(); ++i)
                ASSERT_EQ(shared[i], 0x5A) << "written past the line, " << where;
        }
}

TEST(LutRow, OneTableGivesTheBytesOfATablePerChannel)
{
    compare<unsigned char, unsigned char>();
    compare<unsigned char, unsigned short>();
    compare<char, unsigned int>();
    compare<unsigned char, double>();
    compare<unsigned short, unsigned char>();
    compare<short, unsigned short>();
    compare<unsigned short, float>();
    compare<short, double>();
}

}  // namespace
