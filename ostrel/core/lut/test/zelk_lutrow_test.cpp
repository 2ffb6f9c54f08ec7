// The lookup row against the tables read by hand: every output sample is the entry of its
// channel's table, for 8- and 16-bit samples, signed and unsigned, entries of 1, 2, 4 and 8
// bytes, 1 to 6 channels (sample order up to four, channel by channel beyond), one table for
// every channel or a table of its own per channel, widths 1 to 70 and a long one, at odd
// offsets, with nothing written outside the line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "zelk_lutrow.h"

namespace {

template <class Tin, class Tout> void compare()
{
    std::mt19937 random(5);
    constexpr long long min = std::numeric_limits<Tin>::min();
    constexpr std::size_t entries = std::size_t{1} << (8 * sizeof(Tin));
    // Six tables of random entries; the entry of value 0 is where signed samples index from.
    std::vector<std::vector<unsigned char>> tables(
        6, std::vector<unsigned char>(entries * sizeof(Tout)));
    for (auto& t : tables)
        for (auto& b : t)
            b = static_cast<unsigned char>(random());
    const std::size_t zero = static_cast<std::size_t>(-min) * sizeof(Tout);
    std::uniform_int_distribution<long long> any(min, std::numeric_limits<Tin>::max());
    for (bool shared : {true, false})
        for (std::uint32_t channels = 1; channels <= 6; ++channels)
            for (std::uint32_t width :
                 {1u, 2u, 3u, 5u, 7u, 8u, 9u, 16u, 17u, 31u, 33u, 70u, 1001u}) {
                const std::size_t samples = std::size_t{width} * channels;
                const std::size_t offset = 1 + width % 5;
                std::vector<unsigned char> in((offset + samples) * sizeof(Tin));
                std::vector<Tin> values(samples);
                for (std::size_t i = 0; i < samples; ++i) {
                    values[i] = static_cast<Tin>(i < 2 ? (i == 0 ? min : -min - 1) : any(random));
                    std::memcpy(&in[(offset + i) * sizeof(Tin)], &values[i], sizeof(Tin));
                }
                const unsigned char* pointers[6];
                for (std::uint32_t c = 0; c < 6; ++c)
                    pointers[c] = tables[shared ? 0 : c].data() + zero;
                std::vector<unsigned char> out(samples * sizeof(Tout) + 9, 0x5A);
                zelk::lut_row<Tin, Tout>(in.data() + offset * sizeof(Tin), out.data() + 1, pointers,
                                         width, channels);
                const std::string where =
                    std::to_string(sizeof(Tin)) + "-byte samples, " + std::to_string(sizeof(Tout)) +
                    "-byte entries, " + std::to_string(channels) + " channels" +
                    (shared ? " (one table)" : "") + ", width " + std::to_string(width);
                for (std::size_t i = 0; i < samples; ++i) {
                    const auto& table = tables[shared ? 0 : i % channels];
                    const std::size_t at =
                        zero + static_cast<std::ptrdiff_t>(values[i]) * sizeof(Tout);
                    ASSERT_EQ(std::memcmp(&out[1 + i * sizeof(Tout)], &table[at], sizeof(Tout)), 0)
                        << where << ", sample " << i;
                }
                EXPECT_EQ(out[0], 0x5A) << where;
                for (std::size_t i = 1 + samples * sizeof(Tout); i < out.size(); ++i)
                    ASSERT_EQ(out[i], 0x5A) << "written past the line, " << where;
            }
}

TEST(LutRow, EverySampleIsTheEntryOfItsChannelsTable)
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
