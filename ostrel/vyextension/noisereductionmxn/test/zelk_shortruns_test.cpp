// The word form of the noise filter's erase step against the pixel-by-pixel rule: every maximal
// run of D of at most m pixels that meets no pixel of X is cleared from the line, over random
// lines of 1 to 70 bytes (runs across byte and word boundaries, at both ends of the line, the
// line's last word partly filled), densities from sparse to all set, and m from 1 to past the
// line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zelk_samplenoise.h"
#include "zelk_shortruns.h"

namespace {

using Bytes = std::vector<unsigned char>;
namespace short_runs = zelk::short_runs;

bool pixel(const Bytes& row, std::size_t p)
{
    return ((row[p / 8] >> (7 - p % 8)) & 1u) != 0;
}

// row with the runs of d that are short and meet no pixel of x cleared, pixel by pixel.
Bytes cleared_by_rule(const Bytes& row, const Bytes& d, const Bytes& x, std::uint32_t m)
{
    Bytes out = row;
    const std::size_t width = 8 * d.size();
    for (std::size_t b = 0; b < width;) {
        if (!pixel(d, b)) {
            ++b;
            continue;
        }
        std::size_t a = b;
        while (a + 1 < width && pixel(d, a + 1))
            ++a;
        bool free = a - b + 1 <= m;
        for (std::size_t p = b; p <= a && free; ++p)
            free = !pixel(x, p);
        for (std::size_t p = b; free && p <= a; ++p)
            out[p / 8] = static_cast<unsigned char>(out[p / 8] & ~(0x80u >> (p % 8)));
        b = a + 1;
    }
    return out;
}

// Bytes of which about one bit in `one_in` is set (sparse) or clear (one_in 0: all set).
Bytes random_bytes(std::size_t n, std::uint32_t seed, unsigned one_in, bool sparse)
{
    const auto noise = zelk_test::noise<unsigned short>(8 * n, seed);
    Bytes out(n, 0);
    for (std::size_t p = 0; p < 8 * n; ++p) {
        const bool hit = one_in != 0 && noise[p] % one_in == 0;
        if (hit == sparse)
            out[p / 8] = static_cast<unsigned char>(out[p / 8] | (0x80u >> (p % 8)));
    }
    return out;
}

std::string first_difference(const Bytes& got, const Bytes& want)
{
    for (std::size_t i = 0; i < want.size(); ++i)
        if (got[i] != want[i])
            return "byte " + std::to_string(i) + ": " + std::to_string(got[i]) + " against " +
                   std::to_string(want[i]);
    return "";
}

TEST(ShortRuns, ClearTheRunsThePixelRuleClears)
{
    std::uint32_t seed = 3;
    for (std::uint32_t bytes = 1; bytes <= 70; ++bytes) {
        for (const std::uint32_t m :
             {1u, 2u, 7u, 8u, 9u, 63u, 64u, 65u, 8 * bytes, 8 * bytes + 1}) {
            // (density of D as one bit in n clear or set, density of X set)
            const unsigned d_cases[][2] = {{2, 0}, {3, 1}, {9, 1}, {0, 0}, {40, 0}, {5, 1}};
            for (const auto& dc : d_cases) {
                for (const unsigned x_one_in : {0u, 50u, 7u}) {
                    const Bytes d = random_bytes(bytes, seed++, dc[0], dc[1] != 0);
                    const Bytes x_above = x_one_in == 0
                                              ? Bytes(bytes, 0)
                                              : random_bytes(bytes, seed++, x_one_in, true);
                    const Bytes x_below = random_bytes(bytes, seed++, 90, true);
                    Bytes x = x_above;
                    for (std::uint32_t i = 0; i < bytes; ++i)
                        x[i] = static_cast<unsigned char>(x[i] | x_below[i]);
                    const Bytes row = random_bytes(bytes, seed++, 2, true);
                    // Marks left over from an earlier line must not count.
                    std::vector<std::uint64_t> work(short_runs::work_words(bytes), ~0ull);
                    const bool any = short_runs::mark_free_short_runs(
                        d.data(), x_above.data(), x_below.data(), bytes, m, work.data());
                    Bytes got = row;
                    short_runs::clear_marked(got.data(), bytes, work.data());
                    // The lines of the window and D at once.
                    const Bytes other = random_bytes(bytes, seed++, 3, true);
                    Bytes got_lines[2] = {row, other};
                    unsigned char* lines[2] = {got_lines[0].data(), got_lines[1].data()};
                    Bytes got_d = d;
                    short_runs::clear_marked(lines, 2, got_d.data(), bytes, work.data());
                    const std::string where =
                        std::to_string(bytes) + " bytes, m " + std::to_string(m) + ", D one in " +
                        std::to_string(dc[0]) + ", X one in " + std::to_string(x_one_in);
                    const Bytes want = cleared_by_rule(row, d, x, m);
                    const Bytes want_d = cleared_by_rule(d, d, x, m);
                    EXPECT_EQ(first_difference(got, want), "") << where;
                    EXPECT_EQ(first_difference(got_lines[0], want), "") << where;
                    EXPECT_EQ(first_difference(got_lines[1], cleared_by_rule(other, d, x, m)), "")
                        << where;
                    EXPECT_EQ(first_difference(got_d, want_d), "") << where;
                    EXPECT_EQ(any, want_d != d) << where;
                }
            }
        }
    }
}

// A line of 16 bytes, runs by hand: a run is cleared whole or not at all, also across the
// first word boundary (pixels 62..65), and one at the very end of the line.
TEST(ShortRuns, WorkedRunsAcrossTheWordBoundary)
{
    Bytes d(16, 0);
    const auto set = [&](Bytes& row, std::size_t from, std::size_t to) {
        for (std::size_t p = from; p <= to; ++p)
            row[p / 8] = static_cast<unsigned char>(row[p / 8] | (0x80u >> (p % 8)));
    };
    set(d, 0, 2);      // short, free
    set(d, 10, 30);    // long
    set(d, 62, 65);    // short, free, across the words
    set(d, 70, 72);    // short, met by X
    set(d, 125, 127);  // short, free, at the end
    Bytes x(16, 0);
    set(x, 72, 72);
    std::vector<std::uint64_t> work(short_runs::work_words(16), 0);
    const Bytes below(16, 0);
    ASSERT_TRUE(
        short_runs::mark_free_short_runs(d.data(), x.data(), below.data(), 16, 4, work.data()));
    short_runs::clear_marked(d.data(), 16, work.data());
    Bytes want(16, 0);
    set(want, 10, 30);
    set(want, 70, 72);
    EXPECT_EQ(first_difference(d, want), "");
}

}  // namespace
