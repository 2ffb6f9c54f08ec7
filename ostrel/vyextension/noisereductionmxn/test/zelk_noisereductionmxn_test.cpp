// MxN noise reduction through the pipeline: against a direct model of the window steps (the OR
// of the window's lines recomputed from scratch at every step, its maximal runs found pixel by
// pixel), against the blob rule on separated blobs (a blob goes exactly when it fits into M x N),
// the worked dashes and lines, every refusal with its report site and an allocation sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zelk_bitimage.h"
#include "zelk_buildengine.h"
#include "zelk_maskfiltertest.h"
#include "zelk_noisereductionmxn.h"
#include "zelk_noisereductionmxnengine.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testcase.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_NoiseReductionMxN;
using zelk::ZELK_Status;
using zelk_test::Pixels;
using zelk_test::TestImage;

// The window steps on a copy of the image: for output line t the window holds image lines
// t - 1 .. t + N (white outside), and each erase step with bottom index k clears, from lines
// 1..k-1, every maximal run of the OR of lines 0..k of at most M pixels that is white in lines
// 0 and k.
class WindowModel {
public:
    WindowModel(Pixels image, std::uint32_t M, std::uint32_t N)
        : image_(std::move(image)), m_(M), n_(N),
          white_(image_.empty() ? 0 : image_[0].size(), false)
    {
    }

    Pixels run()
    {
        const auto height = static_cast<std::int64_t>(image_.size());
        for (std::int64_t t = 0; t < height; ++t) {
            t_ = t;
            if (t == 0) {
                for (std::uint32_t i = 2; i <= n_; ++i)
                    erase(i);
            }
            std::int64_t k = n_ + 1;
            if (t > height - n_)
                k = n_ + 1 - (t - (height - n_));
            erase(static_cast<std::uint32_t>(k));
        }
        return image_;
    }

private:
    std::vector<bool>& line(std::uint32_t j)
    {
        const std::int64_t y = t_ - 1 + j;
        if (y < 0 || y >= static_cast<std::int64_t>(image_.size())) {
            white_.assign(white_.size(), false);
            return white_;
        }
        return image_[static_cast<std::size_t>(y)];
    }

    void erase(std::uint32_t k)
    {
        const std::size_t width = white_.size();
        std::vector<bool> d(width, false);
        for (std::uint32_t j = 0; j <= k; ++j) {
            for (std::size_t x = 0; x < width; ++x)
                d[x] = d[x] || line(j)[x];
        }
        for (std::size_t b = 0; b < width;) {
            if (!d[b]) {
                ++b;
                continue;
            }
            std::size_t a = b;
            while (a + 1 < width && d[a + 1])
                ++a;
            bool white = a - b + 1 <= m_;
            for (std::size_t x = b; x <= a && white; ++x)
                white = !line(0)[x] && !line(k)[x];
            for (std::uint32_t j = 1; white && j < k; ++j) {
                for (std::size_t x = b; x <= a; ++x)
                    line(j)[x] = false;
            }
            b = a + 1;
        }
    }

    Pixels image_;
    std::uint32_t m_;
    std::uint32_t n_;
    std::vector<bool> white_;
    std::int64_t t_ = 0;
};

zelk_test::BuildStage mxn(unsigned int M, unsigned int N)
{
    return [M, N](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return ZELK_NoiseReductionMxN(m).engine(in, M, N);
    };
}

// A random picture in which about one pixel in `one_in` is set.
Pixels random_picture(std::uint32_t width, std::uint32_t height, std::uint32_t seed,
                      unsigned one_in)
{
    const auto noise = zelk_test::noise<unsigned short>(std::size_t{width} * height, seed);
    Pixels out(height, std::vector<bool>(width, false));
    for (std::size_t i = 0; i < noise.size(); ++i)
        out[i / width][i % width] = noise[i] % one_in == 0;
    return out;
}

Pixels filtered(const Pixels& in, unsigned int M, unsigned int N)
{
    const TestImage image = zelk_test::bit_image(in);
    const auto r = zelk_test::run_pipeline(image, mxn(M, N));
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " line " << r.line;
    EXPECT_EQ(r.leaked, 0u);
    EXPECT_EQ(r.bits, 1);
    EXPECT_EQ(r.width, image.width);
    EXPECT_EQ(r.height, image.height);
    return zelk_test::unpack_bits(r.bytes, image.width, image.height);
}

TEST(NoiseReductionMxN, MatchesTheWindowModel)
{
    const std::uint32_t windows[][2] = {{8, 1}, {1, 8},  {8, 8},  {1, 1}, {3, 2},
                                        {2, 5}, {16, 3}, {5, 12}, {40, 2}};
    // Lines of 16 bytes and more (128 pixels on) take the vector update of D as well, lines of
    // 17, 33, 38 and 78 bytes its last step over bytes already updated.
    const std::uint32_t sizes[][2] = {{1, 1},   {8, 1},    {13, 5}, {17, 9},   {40, 20},
                                      {64, 3},  {5, 30},   {9, 2},  {128, 11}, {130, 7},
                                      {257, 4}, {300, 12}, {620, 9}};
    std::uint32_t seed = 7;
    for (const auto& w : windows) {
        for (const auto& s : sizes) {
            for (unsigned one_in : {2u, 5u, 17u}) {
                const Pixels in = random_picture(s[0], s[1], seed++, one_in);
                const std::string where = "M " + std::to_string(w[0]) + ", N " +
                                          std::to_string(w[1]) + ", image " + std::to_string(s[0]) +
                                          " x " + std::to_string(s[1]) + ", one in " +
                                          std::to_string(one_in);
                EXPECT_EQ(zelk_test::first_bit_difference(filtered(in, w[0], w[1]),
                                                          WindowModel(in, w[0], w[1]).run()),
                          "")
                    << where;
            }
        }
    }
}

// Blobs in cells of (M + 3) x (N + 3), each at most (M + 1) x (N + 1), so that every window sees
// each blob alone. Each line of a blob is one run and all its runs share a column, so the lines of
// any band of it have one run as their OR: a blob goes exactly when its box fits into M x N. With
// `edge` the blobs of the first column of cells touch the left side of the image, those of the
// first row of cells its top; the last row of cells touches the bottom.
TEST(NoiseReductionMxN, RemovesExactlyTheFramedBlobsThatFit)
{
    const std::uint32_t windows[][2] = {{8, 1}, {1, 8}, {8, 8}, {3, 4}, {2, 2}, {1, 1}};
    std::uint32_t seed = 40;
    for (const auto& w : windows) {
        const std::uint32_t M = w[0];
        const std::uint32_t N = w[1];
        const std::uint32_t cell_w = M + 3;
        const std::uint32_t cell_h = N + 3;
        for (std::uint32_t edge : {0u, 1u}) {
            const std::uint32_t width = 6 * cell_w;
            const std::uint32_t height = 1 - edge + 4 * cell_h - 1;
            Pixels in(height, std::vector<bool>(width, false));
            Pixels want = in;
            const auto dice = zelk_test::noise<unsigned short>(24 * (6 + 2 * (N + 1)), seed++);
            std::size_t d = 0;
            for (std::uint32_t cy = 0; cy < 4; ++cy) {
                for (std::uint32_t cx = 0; cx < 6; ++cx) {
                    const std::uint32_t bw = 1 + dice[d++] % (M + 1);
                    const std::uint32_t bh = 1 + dice[d++] % (N + 1);
                    const std::uint32_t x0 = cx * cell_w + 1 - edge;
                    const std::uint32_t y0 = cy == 3 ? height - bh : cy * cell_h + 1 - edge;
                    const std::uint32_t common = dice[d++] % bw;
                    const std::uint32_t widest_left = dice[d++] % bh;
                    const std::uint32_t widest_right = dice[d++] % bh;
                    const bool stays = bw > M || bh > N;
                    for (std::uint32_t y = 0; y < bh; ++y) {
                        const std::uint32_t left = y == widest_left ? 0 : dice[d++] % (common + 1);
                        const std::uint32_t right =
                            y == widest_right ? bw - 1 : common + dice[d++] % (bw - common);
                        for (std::uint32_t x = left; x <= right; ++x) {
                            in[y0 + y][x0 + x] = true;
                            want[y0 + y][x0 + x] = stays;
                        }
                    }
                    ++d;
                }
            }
            EXPECT_EQ(zelk_test::first_bit_difference(filtered(in, M, N), want), "")
                << "M " << M << ", N " << N << (edge != 0 ? ", touching the edges" : "");
        }
    }
}

struct Worked {
    const char* name;
    unsigned int M;
    unsigned int N;
    Pixels in;
    Pixels want;
};

std::vector<Worked> worked_cases()
{
    using zelk_test::bit_picture;
    return {
        {"dash of 8 goes", 8, 1,
         bit_picture({"..........", ".########.", "..........", ".........."}),
         bit_picture({"..........", "..........", "..........", ".........."})},
        {"dash of 9 stays", 8, 1, bit_picture({"...........", ".#########.", "..........."}),
         bit_picture({"...........", ".#########.", "..........."})},
        {"dash touching a pixel above diagonally stays", 8, 1,
         bit_picture({"#..........", ".########..", "...........", "..........."}),
         bit_picture({"#..........", ".########..", "...........", "..........."})},
        {"vertical line of 8 goes", 1, 8,
         bit_picture({"...", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", "..."}),
         bit_picture({"...", "...", "...", "...", "...", "...", "...", "...", "...", "..."})},
        {"vertical line of 9 stays", 1, 8,
         bit_picture({"...", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", "..."}),
         bit_picture(
             {"...", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", "..."})},
        {"blob in the top line goes", 8, 8, bit_picture({"..##....", "........", "........"}),
         bit_picture({"........", "........", "........"})},
        {"blob in the bottom lines goes", 8, 8,
         bit_picture({"........", "........", ".#......", "##......"}),
         bit_picture({"........", "........", "........", "........"})},
        {"blob filling a one-line image goes", 8, 1, bit_picture({"########"}),
         bit_picture({"........"})},
        {"dash past the right edge of the first byte", 3, 1,
         bit_picture({"......###.......", "................"}),
         bit_picture({"................", "................"})},
    };
}

TEST(NoiseReductionMxN, WorkedDashesLinesAndEdges)
{
    for (const Worked& c : worked_cases())
        EXPECT_EQ(zelk_test::first_bit_difference(filtered(c.in, c.M, c.N), c.want), "") << c.name;
}

// ---- refusals ---------------------------------------------------------------------------------

constexpr std::uint32_t ARG = ZELK_Status::ERROR_ARGUMENT;
constexpr std::uint32_t UNS = ZELK_Status::ERROR_UNSUPPORTED;
constexpr const char* FRONT_FILE = "zelk_noisereductionmxn";
constexpr const char* ENGINE = "ZELK_NoiseReductionMxNEngine::initiate()";
constexpr const char* ENGINE_FILE = "zelk_noisereductionmxnengine";

struct Refusal {
    const char* name;
    TestImage image;
    unsigned int M;
    unsigned int N;
    zelk_test::ExpectedReport site;
};

const Refusal REFUSALS[] = {
    {"eight bits", zelk_test::blank_image(8, 1), 8, 8, UNS, "ZELK_NoiseReductionMxN::initiate()",
     FRONT_FILE, 69},
    {"two channels", zelk_test::blank_image(1, 2), 8, 8, UNS, "ZELK_NoiseReductionMxN::initiate()",
     FRONT_FILE, 69},
    {"run length", zelk_test::blank_image(1, 1, zelk::ZELK_DataType::u_integer, true), 8, 8, UNS,
     "ZELK_NoiseReductionMxN::initiate()", FRONT_FILE, 69},
    {"M is 0", zelk_test::blank_image(1, 1), 0, 8, ARG, ENGINE, ENGINE_FILE, 124},
    {"N is 0", zelk_test::blank_image(1, 1), 8, 0, ARG, ENGINE, ENGINE_FILE, 124},
    // M + 2 or N + 2 past 32 bits.
    {"widest M", zelk_test::blank_image(1, 1), 0xFFFFFFFFu, 8, ARG, ENGINE, ENGINE_FILE, 144},
    {"M two short of 2^32", zelk_test::blank_image(1, 1), 0xFFFFFFFEu, 8, ARG, ENGINE, ENGINE_FILE,
     144},
    {"widest N", zelk_test::blank_image(1, 1), 8, 0xFFFFFFFFu, ARG, ENGINE, ENGINE_FILE, 144},
    {"N two short of 2^32", zelk_test::blank_image(1, 1), 8, 0xFFFFFFFEu, ARG, ENGINE, ENGINE_FILE,
     144},
};

class NoiseMxNRefused : public testing::TestWithParam<Refusal> {};

TEST_P(NoiseMxNRefused, WithItsReport)
{
    const Refusal& c = GetParam();
    const auto r = zelk_test::run_pipeline(c.image, mxn(c.M, c.N));
    zelk_test::expect_refused(r, c.site);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoiseMxNRefused, testing::ValuesIn(REFUSALS),
                         zelk_test::CaseName());

TEST(NoiseMxNFront, RefusesANullInputAndAPalette)
{
    const auto null_input = zelk_test::run_pipeline(
        zelk_test::blank_image(1, 1), [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
            return ZELK_NoiseReductionMxN(m).engine(nullptr, 8, 8);
        });
    zelk_test::expect_refused(null_input, ARG, "ZELK_NoiseReductionMxN::engine()", FRONT_FILE, 62);
    zelk_test::expect_refused(zelk_test::run_on_palette_image(1, mxn(8, 8)), UNS,
                              "ZELK_NoiseReductionMxN::initiate()", FRONT_FILE, 69);
}

// The engine alone takes only 8-bit grey views.
TEST(NoiseMxNEngine, RefusesInputsThatAreNotEightBitGrey)
{
    for (const TestImage& image : {zelk_test::blank_image(16, 1), zelk_test::blank_image(8, 3),
                                   zelk_test::blank_image(1, 1)}) {
        const auto r =
            zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                return zelk::build_engine<zelk::ZELK_NoiseReductionMxNEngine>(m, in, 8u, 8u);
            });
        zelk_test::expect_refused(r, UNS, ENGINE, ENGINE_FILE, 118);
    }
}

TEST(NoiseMxNMemory, EveryFailingAllocationEndsTheRunCleanly)
{
    const Pixels in = random_picture(21, 9, 3, 5);
    const TestImage image = zelk_test::bit_image(in);
    const TestImage want = zelk_test::bit_image(WindowModel(in, 3, 2).run());
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(image, mxn(3, 2), want.bytes), 3u);
}

}  // namespace
