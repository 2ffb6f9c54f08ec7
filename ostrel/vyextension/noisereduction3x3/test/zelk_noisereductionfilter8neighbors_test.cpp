// The 3 x 3 speck filter through the pipeline against the plain count computed here (non-zero
// pixels of the 3 x 3 window, outside 0, at least T: the centre's value, else 0), for 8-bit
// images of several values and for 1-bit images (widened, filtered, thresholded back), at every
// threshold; the worked thresholds, every refusal with its report site and allocation sweeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zelk_bitimage.h"
#include "zelk_maskfiltertest.h"
#include "zelk_noisereductionfilter8neighbors.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testcase.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_NoiseReductionFilter8Neighbors;
using zelk::ZELK_Status;
using zelk_test::Pixels;
using zelk_test::TestImage;

// Gives the expected output as rows of width bytes without gaps. All nine positions are recounted
// for each pixel and nothing is carried from one window to the next, so a wrong value can't spread
// to its neighbours.
std::vector<unsigned char> reference(const TestImage& in, unsigned int T)
{
    // Signed 64-bit coordinates let the window step to -1 on the left and top, where the test
    // below catches it; an unsigned x - 1 at column 0 would wrap to a huge value instead.
    const auto at = [&](std::int64_t x, std::int64_t y) -> unsigned char {
        if (x < 0 || y < 0 || x >= in.width || y >= in.height)
            return 0;
        return in.bytes[std::size_t(y) * in.width + std::size_t(x)];
    };
    std::vector<unsigned char> out;
    for (std::int64_t y = 0; y < in.height; ++y) {
        for (std::int64_t x = 0; x < in.width; ++x) {
            // The centre is counted too, so a set pixel starts from 1 and T 1 can't remove it.
            unsigned int count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx)
                    count += at(x + dx, y + dy) != 0 ? 1 : 0;
            }
            // A zero centre stays 0 even with eight set neighbours, so the filter only removes
            // pixels. In an all-set 3 x 3 image the corners count 4, the edge middles 6 and the
            // centre 9, so T 5 clears just the corners. A kept pixel returns its own value, not
            // 255.
            out.push_back(at(x, y) != 0 && count >= T ? at(x, y) : 0);
        }
    }
    return out;
}

// Wraps the filter as a pipeline stage. T is captured by value because the lambda runs after this
// function has returned.
zelk_test::BuildStage filter(unsigned int T)
{
    return [T](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return ZELK_NoiseReductionFilter8Neighbors(m).engine(in, T);
    };
}

// Widths 1 and 2 make every window reach past the image. Of the wider ones, 16 fills whole bytes
// in the 1-bit test, while 9 and 23 end a line in a partly used byte.
const std::uint32_t SIZES[][2] = {{1, 1}, {2, 1}, {1, 3}, {3, 3}, {9, 4}, {16, 7}, {23, 11}};

TEST(NoiseReduction3x3, EightBitImagesMatchTheCountAtEveryThreshold)
{
    // The values 1, 7 and 130 tell a count of non-zero pixels from a sum of values or a comparison
    // with 255: each must add one to the count and come out unchanged.
    const std::vector<std::vector<unsigned char>> palettes = {
        {0, 255}, {0, 0, 255}, {0, 7, 130, 255}, {0, 0, 0, 1}};
    // Each image gets its own seed from a fixed start, so a failing combination comes back on the
    // next run as long as the loops keep their order.
    std::uint32_t seed = 3;
    // 1 to 9 is the whole accepted range, since the window has nine pixels; 0 and 10 are among the
    // refusals below.
    for (unsigned int T = 1; T <= 9; ++T) {
        for (const auto& s : SIZES) {
            for (const auto& values : palettes) {
                const TestImage image = zelk_test::value_image(s[0], s[1], seed++, values);
                const auto r = zelk_test::run_pipeline(image, filter(T));
                const std::string where = "T " + std::to_string(T) + ", image " +
                                          std::to_string(s[0]) + " x " + std::to_string(s[1]);
                // ASSERT leaves the test here, because the output of a failed run has nothing
                // worth comparing; the message names the reporting method.
                ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << where << ": " << r.function;
                EXPECT_EQ(r.bits, 8) << where;
                EXPECT_EQ(zelk_test::first_difference_at(r.bytes, reference(image, T), s[0]), "")
                    << where;
                EXPECT_EQ(r.leaked, 0u) << where;
            }
        }
    }
}

// A 1-bit image comes back as a 1-bit image: its 0/255 widening filtered by the same count.
TEST(NoiseReduction3x3, OneBitImagesComeBackAsOneBit)
{
    std::uint32_t seed = 90;
    for (unsigned int T = 1; T <= 9; ++T) {
        for (const auto& s : SIZES) {
            // This grey image serves twice: packed to bits it is the input, and as bytes it is
            // what the reference filters, so both sides start from the same pixels.
            const TestImage grey = zelk_test::value_image(s[0], s[1], seed++, {0, 255, 255});
            Pixels lines(s[1], std::vector<bool>(s[0]));
            for (std::size_t i = 0; i < grey.bytes.size(); ++i)
                lines[i / s[0]][i % s[0]] = grey.bytes[i] != 0;
            const auto r = zelk_test::run_pipeline(zelk_test::bit_image(lines), filter(T));
            const std::string where = "T " + std::to_string(T) + ", image " + std::to_string(s[0]) +
                                      " x " + std::to_string(s[1]);
            ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << where << ": " << r.function;
            EXPECT_EQ(r.bits, 1) << where;
            EXPECT_EQ(r.width, s[0]) << where;
            EXPECT_EQ(r.height, s[1]) << where;
            const auto want = reference(grey, T);
            Pixels want_lines(s[1], std::vector<bool>(s[0]));
            for (std::size_t i = 0; i < want.size(); ++i)
                want_lines[i / s[0]][i % s[0]] = want[i] != 0;
            EXPECT_EQ(zelk_test::first_bit_difference(zelk_test::unpack_bits(r.bytes, s[0], s[1]),
                                                      want_lines),
                      "")
                << where;
            EXPECT_EQ(r.leaked, 0u) << where;
        }
    }
}

// A hand-made case: the input picture, the threshold and the picture expected back, both of the
// same size.
struct Worked {
    const char* name;
    unsigned int T;
    Pixels in;
    Pixels want;
};

TEST(NoiseReduction3x3, WorkedThresholds)
{
    using zelk_test::bit_picture;
    // With T 2 the top left pixel goes, as its window holds only itself, while the first pixel of
    // the third line stays because of its diagonal neighbour below.
    const Pixels mixed = bit_picture({"#....##", "...#.##", "#......", ".#..###", "....###"});
    // On the cross, each arm's tip counts 2 and goes; the pixels next to the centre count 5, as
    // does the centre, and stay. In the full picture a border window holds at most 6 set pixels,
    // so T 9 clears the whole border.
    const Worked cases[] = {
        {"T 1 keeps everything", 1, mixed, mixed},
        {"T 2 drops the pixels without a set neighbour", 2, mixed,
         bit_picture({".....##", ".....##", "#......", ".#..###", "....###"})},
        {"T 9 keeps only full windows, never at the border", 9,
         bit_picture({"#####", "#####", "#####", "#####"}),
         bit_picture({".....", ".###.", ".###.", "....."})},
        {"T 4 on a cross keeps the centre and the arms' inner ends", 4,
         bit_picture({"..#..", "..#..", "#####", "..#..", "..#.."}),
         bit_picture({".....", "..#..", ".###.", "..#..", "....."})},
    };
    for (const Worked& c : cases) {
        const auto r = zelk_test::run_pipeline(zelk_test::bit_image(c.in), filter(c.T));
        ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << c.name << ": " << r.function;
        const auto width = static_cast<std::uint32_t>(c.in[0].size());
        const auto height = static_cast<std::uint32_t>(c.in.size());
        EXPECT_EQ(
            zelk_test::first_bit_difference(zelk_test::unpack_bits(r.bytes, width, height), c.want),
            "")
            << c.name;
    }
}

// ---- refusals ---------------------------------------------------------------------------------

constexpr std::uint32_t ARG = ZELK_Status::ERROR_ARGUMENT;
constexpr std::uint32_t UNS = ZELK_Status::ERROR_UNSUPPORTED;
// A bad threshold is reported by the filter's own engine and a bad sample format by the shared
// core, so each refusal below names one pair or the other.
constexpr const char* ENGINE = "ZELK_NoiseReductionFilter8NeighborsEngine::initiate()";
constexpr const char* ENGINE_FILE = "zelk_noisereductionfilter8neighborsengine";
constexpr const char* CORE = "ZELK_NoiseReductionFilterNeighborsCoreEngine::initiate()";
constexpr const char* CORE_FILE = "zelk_noisereductionfilterneighborscoreengine";

struct Refusal {
    const char* name;
    TestImage image;
    unsigned int T;
    // The rows below give this member's values without inner braces, so they must follow T in the
    // order ExpectedReport declares them.
    zelk_test::ExpectedReport site;
};

// Each row breaks one rule only: the threshold rows use an accepted format, and the format rows
// use the valid T 2, so the report can't come from another check.
const Refusal REFUSALS[] = {
    {"T 0", zelk_test::blank_image(8, 1), 0, ARG, ENGINE, ENGINE_FILE, 79},
    {"T 10", zelk_test::blank_image(8, 1), 10, ARG, ENGINE, ENGINE_FILE, 79},
    {"T 0 on a 1-bit image", zelk_test::blank_image(1, 1), 0, ARG, ENGINE, ENGINE_FILE, 79},
    {"sixteen bits", zelk_test::blank_image(16, 1), 2, UNS, CORE, CORE_FILE, 100},
    {"two channels", zelk_test::blank_image(8, 2), 2, UNS, CORE, CORE_FILE, 100},
    {"signed samples", zelk_test::blank_image(8, 1, zelk::ZELK_DataType::s_integer), 2, UNS, CORE,
     CORE_FILE, 100},
    {"encoded", zelk_test::blank_image(8, 1, zelk::ZELK_DataType::u_integer, true), 2, UNS, CORE,
     CORE_FILE, 100},
};

// Empty on purpose: it only carries the parameter type, and each row of REFUSALS runs as a test of
// its own.
class Noise3x3Refused : public testing::TestWithParam<Refusal> {};

TEST_P(Noise3x3Refused, WithItsReport)
{
    const Refusal& c = GetParam();
    const auto r = zelk_test::run_pipeline(c.image, filter(c.T));
    zelk_test::expect_refused(r, c.site);
}

INSTANTIATE_TEST_SUITE_P(Cases, Noise3x3Refused, testing::ValuesIn(REFUSALS),
                         zelk_test::CaseName());

TEST(Noise3x3Front, RefusesANullInputAndPalettes)
{
    const auto null_input = zelk_test::run_pipeline(
        zelk_test::blank_image(8, 1), [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
            // The image and T are valid and the stage ignores the engine it is given, so the null
            // pointer is the sole cause; the front end reports it before any engine of the filter
            // does.
            return ZELK_NoiseReductionFilter8Neighbors(m).engine(nullptr, 2);
        });
    zelk_test::expect_refused(null_input, ARG, "ZELK_NoiseReductionFilter8Neighbors::engine()",
                              "zelk_noisereductionfilter8neighbors", 50);
    // An 8-bit palette image reaches the engine; a 1-bit one stops at the widening, whose
    // report comes first.
    zelk_test::expect_refused(zelk_test::run_on_palette_image(8, filter(2)), UNS, CORE, CORE_FILE,
                              100);
    zelk_test::expect_refused(zelk_test::run_on_palette_image(1, filter(2)), UNS,
                              "ZELK_Convert1To8xNBitsEngine::initiate()",
                              "zelk_convert1to8xnbitsengine", 183);
}

TEST(Noise3x3Memory, EveryFailingAllocationEndsTheRunCleanly)
{
    const TestImage grey = zelk_test::value_image(13, 6, 8, {0, 255, 40});
    // The lower bound makes sure the sweep did not end after a failure or two; the longer 1-bit
    // route below has a higher one.
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(grey, filter(3), reference(grey, 3)), 2u);
    // The 1-bit route has three engines.
    Pixels lines(6, std::vector<bool>(13));
    for (std::size_t i = 0; i < grey.bytes.size(); ++i)
        lines[i / 13][i % 13] = grey.bytes[i] != 0;
    // The filter sees the same set pixels on both routes, so the grey reference, reduced to set or
    // clear, also serves the 1-bit run.
    const auto want = reference(grey, 3);
    Pixels want_lines(6, std::vector<bool>(13));
    for (std::size_t i = 0; i < want.size(); ++i)
        want_lines[i / 13][i % 13] = want[i] != 0;
    // The expected result is handed over as packed bytes, made by the same bit_image that packs
    // the input.
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(zelk_test::bit_image(lines), filter(3),
                                                          zelk_test::bit_image(want_lines).bytes),
              6u);
}

}  // namespace
