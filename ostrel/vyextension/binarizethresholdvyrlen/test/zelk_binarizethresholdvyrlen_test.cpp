// The label threshold through the pipeline: random labelled images at every threshold against
// a plain filter of their runs, a labelled page turned back into its pixels, the input that
// comes back, the refusals with their reports, short input and allocation failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_binarizethresholdvyrlen.h"
#include "zelk_decodevyrle.h"
#include "zelk_labelingvyrlen.h"
#include "zelk_labelledruns.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_Status;
using zelk_test::LabelRun;
using zelk_test::PipelineResult;
using zelk_test::RunLines;
using zelk_test::TestImage;

// Random runs with labels 0 to 9 over width pixels.
RunLines random_lines(std::mt19937& random, std::uint32_t width, std::uint32_t height)
{
    // Each line starts at 0, 1 or 2, so at width 1 it either holds a single one-pixel run or stays
    // empty.
    RunLines lines(height);
    for (auto& line : lines) {
        std::uint32_t x = random() % 3;
        while (x < width) {
            // Ends are inclusive: a run covers 1 to 5 pixels and is cut at the last column, width
            // - 1.
            const std::uint32_t end = std::min<std::uint32_t>(width - 1, x + random() % 5);
            line.push_back({x, end, static_cast<std::uint32_t>(random() % 10)});
            // At least one free pixel stays between runs: after end 4 the next start is 6 to 9.
            // Neighbouring runs therefore never touch, whatever their labels.
            x = end + 2 + random() % 4;
        }
    }
    return lines;
}

// The runs above the threshold, without labels.
RunLines kept(const RunLines& lines, std::uint32_t threshold)
{
    RunLines out;
    for (const auto& line : lines) {
        // The line is added before its runs are looked at, so a line that loses all its runs still
        // counts as an empty one. Kept runs get label 0, as in the expected lists for vy_rle
        // output below.
        out.emplace_back();
        for (const LabelRun& r : line)
            if (r.label > threshold)
                out.back().push_back({r.start, r.end, 0});
    }
    return out;
}

// Runs one image through the threshold engine alone. fail_at is handed on to the pipeline; the
// tests that expect plain success leave it at 0.
PipelineResult threshold(const TestImage& image, unsigned int t, std::size_t fail_at = 0)
{
    return zelk_test::run_pipeline(
        image,
        [t](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            return zelk::ZELK_BinarizeThresholdVYRLEN(m).engine(in, t);
        },
        fail_at);
}

TEST(BinarizeThresholdVYRLEN, EveryThresholdKeepsTheLabelsAboveIt)
{
    // The fixed seed gives the same images on every run, so a failure can be repeated.
    std::mt19937 random(11);
    for (std::uint32_t width : {1u, 9u, 40u, 200u})
        for (std::uint32_t block : {12u, 24u, 100u}) {
            const RunLines lines = random_lines(random, width, 7);
            const TestImage image = zelk_test::vyrlen_image(width, 7, lines, block);
            // Labels go from 0 to 9: threshold 0 drops only label 0, 8 leaves only label 9, and 9
            // leaves nothing. 0xFFFFFFFF must also leave nothing; a signed comparison would take
            // it as -1 and keep every run.
            for (unsigned int t : {0u, 1u, 4u, 8u, 9u, 0xFFFFFFFFu}) {
                const std::string where = "width " + std::to_string(width) + ", block " +
                                          std::to_string(block) + ", threshold " +
                                          std::to_string(t);
                const auto got = threshold(image, t);
                ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << where << ": " << got.function;
                // A new engine is expected even when no run is dropped or none is left, since the
                // input is not vy_rle.
                EXPECT_FALSE(got.same_engine) << where;
                EXPECT_EQ(got.width, width) << where;
                EXPECT_EQ(got.height, 7u) << where;
                const RunLines want = kept(lines, t);
                const RunLines back = zelk_test::parse_vyrle(got.bytes);
                EXPECT_EQ(back, want) << where << "\ngot\n"
                                      << zelk_test::runs_text(back) << "want\n"
                                      << zelk_test::runs_text(want);
                EXPECT_EQ(got.leaked, 0u) << where;
            }
        }
}

TEST(BinarizeThresholdVYRLEN, ThresholdZeroGivesTheLabelledPixelsBack)
{
    const std::uint32_t width = 37;
    const std::uint32_t height = 11;
    // A line of 37 pixels takes (37 + 7) / 8 = 5 bytes, so the 11 lines take 55.
    const auto noise = zelk_test::noise_bytes(((width + 7) / 8) * height, 4);
    TestImage image{width, height, 1, 1, noise};
    for (unsigned int t : {0u, 2u}) {
        const auto got =
            zelk_test::run_pipeline(image, [t](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                unsigned int count = 0;
                // The labelling needs somewhere to put its count; the value itself is not tested
                // here.
                zelk::ZELK_Engine* labelled = zelk::ZELK_LabelingVYRLEN(m).engine(in, &count);
                zelk::ZELK_Engine* plain =
                    zelk::ZELK_BinarizeThresholdVYRLEN(m).engine(labelled, t);
                return zelk::ZELK_DecodeVYRLE(m).engine(plain);
            });
        ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << got.function;
        if (t == 0) {
            // Every set pixel has a label above 0; the bits after the last pixel come out clear.
            std::vector<unsigned char> want = noise;
            // The first four bytes of a line hold 32 pixels and the fifth holds the other 5, so
            // index y * 5 + 4 keeps its top five bits with 0xF8.
            for (std::uint32_t y = 0; y < height; ++y)
                want[y * 5 + 4] &= 0xF8;
            EXPECT_EQ(got.bytes, want);
        } else {
            // Threshold 2 removes labels 1 and 2, so the exact pixels are not compared, only that
            // some remain and the size is unchanged.
            EXPECT_NE(got.bytes, std::vector<unsigned char>(got.bytes.size(), 0));
            EXPECT_EQ(got.bytes.size(), noise.size());
        }
        EXPECT_EQ(got.leaked, 0u);
    }
}

TEST(BinarizeThresholdVYRLEN, OneBitRunLengthInputComesBack)
{
    const RunLines lines = {{{1, 3, 0}}, {}};
    // Threshold 5 has no effect, because engine() returns the input before using it; the empty
    // second line must come through as well.
    const auto got = threshold(zelk_test::vyrle_image(10, 2, lines), 5);
    EXPECT_TRUE(got.same_engine);
    EXPECT_EQ(got.bytes, zelk_test::vyrle_stream(lines));
}

TEST(BinarizeThresholdVYRLEN, Refusals)
{
    // A valid image, so that the null engine is the only reason for the first refusal.
    const TestImage labelled = zelk_test::vyrlen_image(10, 1, {{{1, 3, 1}}});
    const auto null_input =
        zelk_test::run_pipeline(labelled, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
            return zelk::ZELK_BinarizeThresholdVYRLEN(m).engine(nullptr, 0);
        });
    // The method, file and number must equal the literals passed at the reporting call, so
    // changing them there means changing them here.
    zelk_test::expect_refusal(null_input, ZELK_Status::ERROR_ARGUMENT,
                              "ZELK_BinarizeThresholdVYRLEN::engine()",
                              "zelk_binarizethresholdvyrlen", 63, "null input");
    const char* common = "ZELK_BinarizeThresholdVYRLENCommonEngine::initiate()";
    const char* common_file = "zelk_binarizethresholdvyrlencommonengine";
    TestImage grey{4, 2, 1, 8, std::vector<unsigned char>(8, 0)};
    zelk_test::expect_refusal(threshold(grey, 0), ZELK_Status::ERROR_UNSUPPORTED, common,
                              common_file, 54, "8-bit raw");
    // 4 x 2 pixels x 2 channels x 4 bytes = 64 bytes. The depth of 32 bits is accepted, which
    // leaves the channel count as the reason for refusal.
    TestImage two_channels{4, 2, 2, 32, std::vector<unsigned char>(64, 0)};
    zelk_test::expect_refusal(threshold(two_channels, 0), ZELK_Status::ERROR_UNSUPPORTED, common,
                              common_file, 54, "two channels");
    // Passes the common format test with 32 bits and one channel, so the refusal comes from the
    // encoding test in the derived engine.
    TestImage raw32{4, 2, 1, 32, std::vector<unsigned char>(32, 0)};
    zelk_test::expect_refusal(threshold(raw32, 0), ZELK_Status::ERROR_UNSUPPORTED,
                              "ZELK_BinarizeThresholdVYRLENEngine::initiate()",
                              "zelk_binarizethresholdvyrlenengine", 92, "32-bit raw");
}

TEST(BinarizeThresholdVYRLEN, ShortInputEndsTheOutput)
{
    // The header promises 4 lines, the stream holds 2.
    const TestImage image = zelk_test::vyrlen_image(10, 4, {{{1, 3, 2}}, {{5, 9, 1}}});
    const auto got = threshold(image, 1);
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << got.function;
    // Label 2 is above threshold 1 and stays; label 1 is not, which leaves an empty line. Two
    // lines come out, not four, and the status is still SUCCESS.
    EXPECT_EQ(zelk_test::parse_vyrle(got.bytes), (RunLines{{{1, 3, 0}}, {}}));
    EXPECT_EQ(got.leaked, 0u);
}

TEST(BinarizeThresholdVYRLEN, AllocationFailuresLeaveNothingBehind)
{
    std::mt19937 random(2);
    const RunLines lines = random_lines(random, 30, 6);
    const TestImage image = zelk_test::vyrlen_image(30, 6, lines);
    const RunLines want = kept(lines, 3);
    // The first function repeats the run with the failure position it is given; the second checks
    // the runs of a result against the plain filter.
    zelk_test::expect_clean_failures(
        [&](std::size_t fail_at) { return threshold(image, 3, fail_at); },
        [&](const PipelineResult& got) { EXPECT_EQ(zelk_test::parse_vyrle(got.bytes), want); }, 4);
}

}  // namespace
