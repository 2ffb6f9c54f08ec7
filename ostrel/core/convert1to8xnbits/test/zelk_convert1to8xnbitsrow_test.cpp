// The vector row of the 1-bit expansion against the bits read one by one: lines of 1 to 70
// source bytes and longer, at odd offsets, random, all-clear and all-set bytes, value pairs
// apart, swapped and equal; the whole steps it reports are expanded and nothing else is written.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "zelk_convert1to8xnbitsrow.h"
#include "zelk_cpufeatures.h"
#include "zelk_rowwidths.h"

namespace {

TEST(Convert1To8xNBitsRow, WholeStepsGiveTheBitsMostSignificantFirst)
{
    std::mt19937 random(1108);
    const std::vector<std::uint32_t> lengths = zelk_test::row_widths({78, 257, 1001});
    const unsigned char pairs[][2] = {{0, 255}, {255, 0}, {7, 7}, {1, 0}, {0x5A, 0xA5}};
    for (const std::uint32_t bytes : lengths)
        for (int content = 0; content < 3; ++content)
            for (const auto& pair : pairs) {
                const std::size_t in_offset = 1 + bytes % 3;
                const std::size_t out_offset = 1 + bytes % 5;
                std::vector<unsigned char> in(in_offset + bytes);
                for (std::size_t i = 0; i < bytes; ++i)
                    in[in_offset + i] = content == 0   ? static_cast<unsigned char>(random())
                                        : content == 1 ? 0
                                                       : 0xFF;
                std::vector<unsigned char> out(out_offset + std::size_t{8} * bytes + 32, 0x3C);
                const std::uint32_t done = zelk::expand_bits_avx2(
                    in.data() + in_offset, bytes, pair[0], pair[1], out.data() + out_offset);
                const std::string where = std::to_string(bytes) + " bytes, content " +
                                          std::to_string(content) + ", values " +
                                          std::to_string(pair[0]) + ", " + std::to_string(pair[1]);
                ASSERT_EQ(done, zelk::cpu_features().avx2 ? bytes / 4 * 4 : 0u) << where;
                for (std::size_t s = 0; s < std::size_t{8} * done; ++s) {
                    const bool on = ((in[in_offset + s / 8] >> (7 - s % 8)) & 1) != 0;
                    ASSERT_EQ(out[out_offset + s], on ? pair[1] : pair[0])
                        << where << ", sample " << s;
                }
                for (std::size_t i = 0; i < out.size(); ++i) {
                    if (i < out_offset || i >= out_offset + std::size_t{8} * done) {
                        ASSERT_EQ(out[i], 0x3C) << "written outside the steps, " << where;
                    }
                }
            }
}

}  // namespace
