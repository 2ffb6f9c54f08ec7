// Inversion and union of vy_rle images through the pipeline: known lines, random lines against
// a pixel reference, double inversion, the refusals with their reports and allocation failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_expectrefusal.h"
#include "zelk_not.h"
#include "zelk_notvyrle.h"
#include "zelk_or.h"
#include "zelk_orvyrle.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testimage.h"
#include "zelk_vyrletestimage.h"

namespace {

using zelk::ZELK_Status;
using zelk_test::encode;
using zelk_test::encode_runs;
using zelk_test::Pixels;
using zelk_test::TestImage;
using zelk_test::vyrle_image;

// Goes through the general front end ZELK_Not, not ZELK_NotVYRLE. The refusal of a two-channel
// image below names ZELK_NotVYRLEEngine, so these tests also pin that the front end picks the
// run-length engine for such input. A nonzero fail_at names the allocation to refuse.
zelk_test::PipelineResult invert(const TestImage& image, std::size_t fail_at = 0)
{
    return zelk_test::run_pipeline(
        image,
        [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) { return zelk::ZELK_Not(m).engine(in); },
        fail_at);
}

// The pipeline supplies a as its input; b becomes a second source made by the callback in the same
// manager, so both images share one ledger of allocations and one status.
zelk_test::PipelineResult unite(const TestImage& a, const TestImage& b, std::size_t fail_at = 0)
{
    return zelk_test::run_pipeline(
        a,
        [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) -> zelk::ZELK_Engine* {
            zelk::ZELK_Engine* other = zelk_test::image_source(m, b);
            // The source of b can be null, as when its allocation is refused in the sweep.
            // Returning null then keeps that first report; ZELK_OrVYRLE answers a null image with
            // ERROR_ARGUMENT, which would be a different failure.
            return other != nullptr ? zelk::ZELK_OrVYRLE(m).engine(in, other) : nullptr;
        },
        fail_at);
}

// Random lines of width pixels with runs of every length, full and empty lines among them.
Pixels random_lines(std::uint32_t width, std::uint32_t height, std::uint32_t seed)
{
    // One noise byte per pixel, fixed by the seed, so a failing line can be reproduced.
    const auto noise = zelk_test::noise_bytes(std::size_t{width} * height, seed);
    Pixels lines(height, std::vector<bool>(width, false));
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char n = noise[y * width + x];
            // Line 0 empty, line 1 full, the others runs of varying density.
            lines[y][x] = y == 1 || (y > 1 && n < 40 + 30 * (y % 5));
        }
    return lines;
}

TEST(NotVYRLE, KnownLines)
{
    // Each inner list is one line, each pair the first and last pixel of a run, both included. In
    // the third line the gaps before 10 and between 19 and 30 become the runs 0 to 9 and 20 to 29;
    // the run ending at 99, the last pixel, leaves nothing after it.
    const TestImage image = vyrle_image(100, 3, encode_runs({{}, {{0, 99}}, {{10, 19}, {30, 99}}}));
    const auto got = invert(image);
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << got.function;
    EXPECT_EQ(got.bytes, encode_runs({{{0, 99}}, {}, {{0, 9}, {20, 29}}}));
}

TEST(NotVYRLE, RandomLinesMatchThePixelInverse)
{
    // Width 1 allows only empty and full lines; 7 and 33 are not whole bytes of pixels.
    for (const std::uint32_t width : {1u, 2u, 7u, 33u}) {
        const Pixels lines = random_lines(width, 9, width);
        Pixels want = lines;
        for (auto& line : want)
            line.flip();
        // A record takes 8 of the block size, so these blocks hold one record, three, and 125.
        // With one, a line's runs and its end record never share a block; with 1000, several lines
        // arrive together. The result must not depend on the split.
        for (const std::uint32_t block : {8u, 24u, 1000u}) {
            const auto got = invert(vyrle_image(width, 9, encode(lines), block));
            const std::string where =
                "width " + std::to_string(width) + ", block " + std::to_string(block);
            ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << where << ": " << got.function;
            EXPECT_EQ(got.bytes, encode(want)) << where;
            EXPECT_EQ(got.leaked, 0u) << where;
        }
    }
}

TEST(NotVYRLE, DoubleInversionIsTheIdentity)
{
    const Pixels lines = random_lines(40, 6, 11);
    const TestImage image = vyrle_image(40, 6, encode(lines));
    const auto got =
        zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            // The outer inversion reads what the inner one writes, so the inner output must itself
            // be valid run data.
            return zelk::ZELK_Not(m).engine(zelk::ZELK_Not(m).engine(in));
        });
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS);
    // Compared with the input's own bytes, so the encoding must come back as well as the pixels.
    EXPECT_EQ(got.bytes, image.bytes);
}

// Runs out of order or overlapping are invalid data, found when the input's runs are read:
// line 197 when the line's end record is in the same block, 183 when it is in a later one.
void expect_invalid_runs(const zelk_test::PipelineResult& r, int line, const std::string& name)
{
    // The expected line numbers belong to the run buffer's source, not to either engine. An edit
    // that moves its reporting statements means changing the numbers passed in here.
    EXPECT_EQ(r.status, ZELK_Status::ERROR_DATA) << name;
    EXPECT_EQ(r.function, "ZELK_VYRLEBuffer::regist_runarray()") << name;
    EXPECT_EQ(r.file, "zelk_vyrlebuffer") << name;
    EXPECT_EQ(r.line, line) << name;
    EXPECT_EQ(r.leaked, 0u) << name;
}

TEST(NotVYRLE, RunsThatDoNotAscendAreInvalidData)
{
    // Blocks of two records, then of four.
    const auto out_of_order = encode_runs({{{30, 40}, {10, 19}}});
    // Two runs and the end record make three records: blocks of two put the end record in the
    // second block (183), a block of 32 holds all three (197).
    expect_invalid_runs(invert(vyrle_image(100, 1, out_of_order)), 183, "out of order");
    expect_invalid_runs(invert(vyrle_image(100, 1, out_of_order, 32)), 197, "out of order");
    // Three runs and the end record fill two blocks of two, so the end record again comes later.
    // The first two runs share pixels 10 to 12.
    expect_invalid_runs(invert(vyrle_image(20, 1, encode_runs({{{10, 14}, {2, 12}, {0, 3}}}))), 183,
                        "overlapping");
}

TEST(OrVYRLE, RunsThatDoNotAscendAreInvalidData)
{
    // The bad image is tried on each side, since each input's runs are read and checked on their
    // own.
    const TestImage bad = vyrle_image(10, 1, encode_runs({{{5, 9}, {0, 2}}}));
    const TestImage good = vyrle_image(10, 1, encode_runs({{{3, 3}}}));
    expect_invalid_runs(unite(bad, good), 183, "first image");
    expect_invalid_runs(unite(good, bad), 183, "second image");
}

TEST(NotVYRLE, Refusals)
{
    const TestImage raw{8, 1, 1, 1, {0x0F}};
    const auto not_rle =
        zelk_test::run_pipeline(raw, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            // Called directly, so that the raw image meets the run-length engine's own check
            // whatever ZELK_Not would choose for it.
            return zelk::ZELK_NotVYRLE(m).engine(in);
        });
    zelk_test::expect_refused(not_rle, ZELK_Status::ERROR_UNSUPPORTED,
                              "ZELK_NotVYRLEEngine::initiate()", "zelk_notvyrleengine", 104, "raw");
    // The run data is valid, one empty line; only the channel count gives cause for refusal.
    TestImage two = vyrle_image(8, 1, encode_runs({{}}));
    two.channels = 2;
    zelk_test::expect_refused(invert(two), ZELK_Status::ERROR_UNSUPPORTED,
                              "ZELK_NotVYRLEEngine::initiate()", "zelk_notvyrleengine", 104,
                              "two channels");
    // A null image is refused by engine() itself, hence another function, file and line than the
    // two refusals above. The raw image only gives the pipeline something to read.
    const auto null_input =
        zelk_test::run_pipeline(raw, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
            return zelk::ZELK_NotVYRLE(m).engine(nullptr);
        });
    zelk_test::expect_refused(null_input, ZELK_Status::ERROR_ARGUMENT, "ZELK_NotVYRLE::engine()",
                              "zelk_notvyrle", 61, "null image");
}

TEST(NotVYRLE, AllocationFailuresLeaveNothingBehind)
{
    const TestImage image = vyrle_image(30, 5, encode(random_lines(30, 5, 4)));
    const auto expected = invert(image).bytes;
    zelk_test::expect_clean_allocation_failures([&](std::size_t n) { return invert(image, n); },
                                                expected);
}

TEST(OrVYRLE, TouchingRunsAreJoined)
{
    const TestImage a = vyrle_image(12, 2, encode_runs({{{0, 4}}, {{1, 2}, {8, 9}}}));
    const TestImage b = vyrle_image(12, 2, encode_runs({{{5, 9}}, {{2, 7}}}));
    const auto got = unite(a, b);
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << got.function;
    EXPECT_EQ(got.bytes, encode_runs({{{0, 9}}, {{1, 9}}}));
}

TEST(OrVYRLE, RandomLinesMatchThePixelUnion)
{
    for (const std::uint32_t width : {1u, 6u, 31u}) {
        const Pixels pa = random_lines(width, 8, width + 1);
        const Pixels pb = random_lines(width, 8, width + 50);
        Pixels want = pa;
        for (std::size_t y = 0; y < want.size(); ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                want[y][x] = pa[y][x] || pb[y][x];
        // Blocks of one record against blocks of five: the ends of a line reach the two readers at
        // different points, and the lines must still be paired correctly.
        const auto got =
            unite(vyrle_image(width, 8, encode(pa), 8), vyrle_image(width, 8, encode(pb), 40));
        ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << "width " << width << ": " << got.function;
        EXPECT_EQ(got.bytes, encode(want)) << "width " << width;
        EXPECT_EQ(got.leaked, 0u);
    }
}

TEST(OrVYRLE, OrFrontEndUnitesRunLengthImagesAtTheOrigin)
{
    const TestImage a = vyrle_image(12, 2, encode_runs({{{0, 4}}, {{1, 2}, {8, 9}}}));
    const TestImage b = vyrle_image(12, 2, encode_runs({{{5, 9}}, {{2, 7}}}));
    // The same two images as in TouchingRunsAreJoined, so at x 0 ZELK_Or must give the bytes that
    // ZELK_OrVYRLE gives there.
    const auto build = [&](std::int32_t x) {
        return zelk_test::run_pipeline(
            a, [&, x](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) -> zelk::ZELK_Engine* {
                zelk::ZELK_Engine* other = zelk_test::image_source(m, b);
                return other != nullptr ? zelk::ZELK_Or(m).engine(in, other, x, 0) : nullptr;
            });
    };
    const auto united = build(0);
    ASSERT_EQ(united.status, ZELK_Status::SUCCESS) << united.function;
    EXPECT_EQ(united.bytes, encode_runs({{{0, 9}}, {{1, 9}}}));
    // Placed anywhere else, the pixel engines refuse run-length input.
    const auto moved = build(1);
    EXPECT_FALSE(moved.built);
    EXPECT_EQ(moved.status, ZELK_Status::ERROR_UNSUPPORTED);
    EXPECT_EQ(moved.leaked, 0u);
}

TEST(OrVYRLE, Refusals)
{
    const char* engine = "ZELK_OrVYRLEEngine::initiate()";
    const TestImage a = vyrle_image(10, 2, encode_runs({{}, {}}));
    const TestImage shorter = vyrle_image(10, 1, encode_runs({{}}));
    const TestImage narrower = vyrle_image(9, 2, encode_runs({{}, {}}));
    // Ten 1-bit pixels take two bytes a line, four in all. United with itself its sizes agree, so
    // the encoding is what is refused.
    const TestImage raw{10, 2, 1, 1, {0, 0, 0, 0}};
    zelk_test::expect_refused(unite(a, shorter), ZELK_Status::ERROR_UNSUPPORTED, engine,
                              "zelk_orvyrleengine", 89, "heights differ");
    zelk_test::expect_refused(unite(a, narrower), ZELK_Status::ERROR_UNSUPPORTED, engine,
                              "zelk_orvyrleengine", 89, "widths differ");
    zelk_test::expect_refused(unite(raw, raw), ZELK_Status::ERROR_UNSUPPORTED, engine,
                              "zelk_orvyrleengine", 89, "raw");
    const auto null_input =
        zelk_test::run_pipeline(a, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            return zelk::ZELK_OrVYRLE(m).engine(in, nullptr);
        });
    zelk_test::expect_refused(null_input, ZELK_Status::ERROR_ARGUMENT, "ZELK_OrVYRLE::engine()",
                              "zelk_orvyrle", 61, "null image");
}

TEST(OrVYRLE, AllocationFailuresLeaveNothingBehind)
{
    const TestImage a = vyrle_image(20, 4, encode(random_lines(20, 4, 1)));
    const TestImage b = vyrle_image(20, 4, encode(random_lines(20, 4, 2)));
    const auto expected = unite(a, b).bytes;
    // The sweep also reaches the allocations for the second source, which is where the null check
    // in unite matters.
    zelk_test::expect_clean_allocation_failures([&](std::size_t n) { return unite(a, b, n); },
                                                expected);
}

}  // namespace
