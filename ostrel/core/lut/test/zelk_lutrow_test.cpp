// The lookup row against the tables read by hand: every output sample is the entry of its
// channel's table, for 8- and 16-bit samples, signed and unsigned, entries of 1, 2, 4 and 8
// bytes, 1 to 6 channels (sample order up to four, channel by channel beyond), one table for
// every channel or a table of its own per channel, widths 1 to 70 and a long one, at odd
// offsets, with nothing written outside the line; the vector row of 8-bit samples through one
// byte table alone, for every sample value and every width 1 to 70; the XOR row of the tables
// that flip fixed bits of their index, and which tables are of that form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "zelk_cpufeatures.h"
#include "zelk_lutrow.h"
#include "zelk_lutvectorrow.h"
#include "zelk_rowwidths.h"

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

// Every sample value (a ramp through 0 to 255 at each width's own phase, then noise) at widths
// 1 to 70 and longer, at odd offsets: the vector row looks up whole steps of 32, each sample the
// entry of its value, and writes nothing past them.
TEST(LutRow, VectorRowOfBytesGivesEveryEntry)
{
    std::mt19937 random(3072);
    std::vector<unsigned char> table(256);
    for (auto& b : table)
        b = static_cast<unsigned char>(random());
    table[0] = 0xFF;  // the entries next to every piece boundary differ from 0
    table[255] = 0x01;
    const std::vector<std::size_t> widths =
        zelk_test::row_widths<std::size_t>({255, 256, 257, 1001, 2480});
    for (std::size_t width : widths) {
        const std::size_t offset = 1 + width % 7;
        std::vector<unsigned char> in(offset + width);
        for (std::size_t i = 0; i < width; ++i)
            in[offset + i] = static_cast<unsigned char>(i < 512 ? (i + width) % 256
                                                                : static_cast<unsigned>(random()));
        std::vector<unsigned char> out(offset + width + 32, 0x5A);
        const std::size_t done =
            zelk::lut_bytes_avx2(in.data() + offset, out.data() + offset, table.data(), width);
        const std::string where = "width " + std::to_string(width);
        EXPECT_EQ(done, zelk::cpu_features().avx2 ? width / 32 * 32 : 0u) << where;
        for (std::size_t i = 0; i < done; ++i)
            ASSERT_EQ(out[offset + i], table[in[offset + i]])
                << where << ", sample " << i << " of value " << +in[offset + i];
        for (std::size_t i = 0; i < out.size(); ++i)
            if (i < offset || i >= offset + done) {
                ASSERT_EQ(out[i], 0x5A) << "written outside the steps, " << where << ", byte " << i;
            }
    }
}

// A table whose entry v is v XOR m is found as such for every m (the identity and the mirror
// among them), and its XOR row gives the bytes of the lookup row through it: every sample value,
// widths 1 to 70 and longer, at odd offsets and in place, nothing written outside the line.
TEST(LutRow, XorRowGivesTheEntriesOfItsTable)
{
    const std::vector<std::size_t> widths =
        zelk_test::row_widths<std::size_t>({255, 256, 257, 620, 1001});
    for (unsigned m = 0; m < 256; ++m) {
        std::vector<unsigned char> table(256);
        for (unsigned v = 0; v < 256; ++v)
            table[v] = static_cast<unsigned char>(v ^ m);
        ASSERT_EQ(zelk::lut_xor_mask(table.data()), static_cast<int>(m));
        if (m % 17 != 0 && m != 255)
            continue;  // the rows for a few masks, the identity and the mirror among them
        const unsigned char* pointers[1] = {table.data()};
        for (std::size_t width : widths) {
            const std::size_t offset = 1 + width % 7;
            std::vector<unsigned char> in(offset + width);
            for (std::size_t i = 0; i < width; ++i)
                in[offset + i] = static_cast<unsigned char>((i * 7 + width + m) % 256);
            std::vector<unsigned char> want(offset + width + 16, 0x5A);
            zelk::lut_row<unsigned char, unsigned char>(in.data() + offset, want.data() + offset,
                                                        pointers, static_cast<std::uint32_t>(width),
                                                        1);
            std::vector<unsigned char> got(offset + width + 16, 0x5A);
            zelk::lut_xor_row(in.data() + offset, got.data() + offset,
                              static_cast<unsigned char>(m), width);
            const std::string where =
                "mask " + std::to_string(m) + ", width " + std::to_string(width);
            ASSERT_EQ(got, want) << where;
            std::vector<unsigned char> same = in;
            zelk::lut_xor_row(same.data() + offset, same.data() + offset,
                              static_cast<unsigned char>(m), width);
            ASSERT_TRUE(std::equal(same.begin() + static_cast<std::ptrdiff_t>(offset), same.end(),
                                   want.begin() + static_cast<std::ptrdiff_t>(offset)))
                << "in place, " << where;
        }
    }
}

// One entry off the form, at either end or inside, or a table of random entries: no mask.
TEST(LutRow, TablesThatAreNotAnXorHaveNoMask)
{
    for (unsigned m : {0u, 255u, 0x5Au})
        for (unsigned at : {0u, 1u, 128u, 254u, 255u}) {
            std::vector<unsigned char> table(256);
            for (unsigned v = 0; v < 256; ++v)
                table[v] = static_cast<unsigned char>(v ^ m);
            table[at] = static_cast<unsigned char>(table[at] + 1);
            EXPECT_EQ(zelk::lut_xor_mask(table.data()), -1)
                << "mask " << m << ", entry " << at << " changed";
        }
    std::mt19937 random(11);
    std::vector<unsigned char> table(256);
    for (auto& b : table)
        b = static_cast<unsigned char>(random());
    EXPECT_EQ(zelk::lut_xor_mask(table.data()), -1);
}

}  // namespace
