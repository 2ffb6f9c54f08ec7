// Crop of run-length images through the pipeline: rectangles at every start column against a
// reference cut of the decoded pixels, re-encoded to runs; the early return, short and invalid
// input, the refusals with their reports, and allocation failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_crop.h"
#include "zelk_encodetype.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testimage.h"
#include "zelk_vyrletestimage.h"

namespace {

using zelk::ZELK_Status;
using zelk_test::TestImage;

using zelk_test::encode;
using zelk_test::encode_runs;
using zelk_test::Pixels;
using zelk_test::Runs;
using zelk_test::vyrle_image;

// fail_at goes on to run_pipeline. The allocation test is the one caller that sets it; the others
// leave it at 0.
zelk_test::PipelineResult crop(const TestImage& image, std::uint32_t x, std::uint32_t y,
                               std::uint32_t w, std::uint32_t h, std::size_t fail_at = 0)
{
    return zelk_test::run_pipeline(
        image,
        [=](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            return zelk::ZELK_Crop(m).engine(in, x, y, w, h);
        },
        fail_at);
}

// The rectangle cut out of the pixels by hand, cut at the right and bottom edges.
Pixels ref_crop(const Pixels& in, std::uint32_t width, std::uint32_t x, std::uint32_t y,
                std::uint32_t w, std::uint32_t h)
{
    // x and y must lie inside the image, otherwise the subtractions wrap.
    w = std::min(w, width - x);
    // The image height is the number of pixel lines, so it needs no parameter of its own.
    h = std::min<std::uint32_t>(h, static_cast<std::uint32_t>(in.size()) - y);
    Pixels out(h, std::vector<bool>(w, false));
    for (std::uint32_t j = 0; j < h; ++j)
        for (std::uint32_t i = 0; i < w; ++i)
            out[j][i] = in[y + j][x + i];
    return out;
}

// Lines of 24 pixels with runs inside, at both edges, over the whole line, single pixels and
// empty lines, so that every start column meets runs inside, overlapping and spanning the window.
Pixels sample_lines()
{
    // A # is a set pixel. Rows have 24 characters, the width the tests pass with these lines; a
    // row of another length would no longer match the header or the bounds used in ref_crop.
    const char* rows[] = {
        "........................", "..####....#.######..##..", "########################",
        "#......................#", ".#.#.#.#.#.#.#.#.#.#.#.#", "....######......########",
        "###########.............", "........................", "#.##.###.####.#####.#####",
    };
    Pixels lines;
    for (const char* row : rows) {
        std::vector<bool> line;
        for (const char* c = row; *c != '\0'; ++c)
            line.push_back(*c == '#');
        lines.push_back(line);
    }
    return lines;
}

// Names the rectangle in failure messages, since the loops below run through many of them.
std::string rect_text(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h)
{
    return "rect " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
           std::to_string(h);
}

// The first differing 8-byte record, for failure messages.
std::string first_difference(const std::vector<unsigned char>& got,
                             const std::vector<unsigned char>& want)
{
    const std::size_t n = std::min(got.size(), want.size());
    // Bytes are compared, but the index is divided by 8 to name the record: a difference at byte
    // 19 is in record 2. If the common part agrees, the two sizes are returned instead.
    for (std::size_t i = 0; i < n; ++i)
        if (got[i] != want[i])
            return "first difference in record " + std::to_string(i / 8);
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
}

// Crops at each of the 24 columns with several widths, first lines, heights and source block
// sizes. The expected stream comes from cutting decoded pixels, a way that shares no clipping
// arithmetic with the engine.
TEST(CropVYRLE, EveryStartColumnMatchesTheReference)
{
    const Pixels lines = sample_lines();
    const auto height = static_cast<std::uint32_t>(lines.size());
    const std::uint32_t width = 24;
    const std::uint32_t heights[] = {1, 3, 0xFFFFFFFFu};
    // The tops cover no dropped line, one, several, and the last line, from which heights 3 and
    // 0xFFFFFFFF are both cut to 1.
    const std::uint32_t tops[] = {0, 1, 4, height - 1};
    // With 8-byte records these blocks hold 1, 2 and 25 records, so lines are split across blocks
    // in the small ones and share a block in the largest.
    for (std::uint32_t block : {8u, 16u, 200u}) {
        const TestImage image = vyrle_image(width, height, encode(lines), block);
        for (std::uint32_t x = 0; x < width; ++x) {
            // The third from last width ends exactly at the right edge, and the last two pass it.
            // At x = 20 they are 4, 7 and 0xFFFFFFFF, which must all give 4 columns.
            const std::uint32_t widths[] = {1, 2, 5, width - x, width - x + 3, 0xFFFFFFFFu};
            for (std::uint32_t w : widths)
                for (std::uint32_t y : tops)
                    for (std::uint32_t h : heights) {
                        if (x == 0 && y == 0 && w >= width && h >= height)
                            continue;  // the whole image, below
                        const std::string where =
                            rect_text(x, y, w, h) + ", block " + std::to_string(block);
                        const auto got = crop(image, x, y, w, h);
                        ASSERT_EQ(got.status, ZELK_Status::SUCCESS)
                            << where << ": " << got.function;
                        // Part of the image is cut off, so handing back the input engine would be
                        // wrong here.
                        ASSERT_FALSE(got.same_engine) << where;
                        const Pixels want = ref_crop(lines, width, x, y, w, h);
                        // want has at least one line, because each top is inside the image and
                        // each height is at least 1.
                        EXPECT_EQ(got.width, want[0].size()) << where;
                        EXPECT_EQ(got.height, want.size()) << where;
                        // Comparing encoded bytes checks the end records of empty lines as well as
                        // the runs.
                        const auto expected = encode(want);
                        EXPECT_EQ(got.bytes, expected)
                            << where << ": " << first_difference(got.bytes, expected);
                        EXPECT_EQ(got.leaked, 0u) << where;
                    }
        }
    }
}

// Adds long irregular lines to the hand-drawn ones above, with first and last columns far from any
// byte or block pattern.
TEST(CropVYRLE, NoisyPagesMatchTheReference)
{
    // Longer lines than the source blocks hold, so lines span blocks at every record.
    const std::uint32_t width = 301;
    const std::uint32_t height = 13;
    Pixels lines(height, std::vector<bool>(width, false));
    // One noise byte decides each pixel, 301 x 13 = 3913 in all. The fixed seed keeps the page the
    // same from run to run.
    const auto noise = zelk_test::noise_bytes(width * height, 7);
    for (std::uint32_t j = 0; j < height; ++j)
        for (std::uint32_t i = 0; i < width; ++i)
            lines[j][i] = noise[j * width + i] < (j % 3 == 0 ? 40 : 170);
    // A block of 24 bytes holds three records.
    const TestImage image = vyrle_image(width, height, encode(lines), 24);
    // {150, 12, 500, 9} is cut to 151 x 1, {299, 3, 2, 4} and {300, 0, 1, 1} take the last
    // columns, and {0, 6, 301, 7} keeps the full width but drops six lines, so it is not the whole
    // image.
    const std::uint32_t rects[][4] = {{0, 0, 150, 13},   {1, 2, 299, 5}, {77, 0, 1, 13},
                                      {150, 12, 500, 9}, {299, 3, 2, 4}, {8, 5, 64, 1},
                                      {300, 0, 1, 1},    {0, 6, 301, 7}};
    for (const auto& r : rects) {
        const std::string where = rect_text(r[0], r[1], r[2], r[3]);
        const auto got = crop(image, r[0], r[1], r[2], r[3]);
        ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << where << ": " << got.function;
        const auto expected = encode(ref_crop(lines, width, r[0], r[1], r[2], r[3]));
        EXPECT_EQ(got.bytes, expected) << where << ": " << first_difference(got.bytes, expected);
        EXPECT_EQ(got.leaked, 0u) << where;
    }
}

// One run reaches past both sides of the window and so has both ends clipped; the other ends left
// of it and must leave no record.
TEST(CropVYRLE, RunsAreClippedAndShifted)
{
    // A run from 5 to 20 cropped to x = 10, width 5 becomes 0 to 4; a run from 0 to 3 goes.
    const TestImage image = vyrle_image(32, 1, encode_runs({{{0, 3}, {5, 20}}}));
    // The window is columns 10 to 14: the start is max(5, 10) - 10 = 0 and the end min(20, 14) -
    // 10 = 4.
    const auto got = crop(image, 10, 0, 5, 1);
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << got.function;
    EXPECT_EQ(got.width, 5u);
    EXPECT_EQ(got.bytes, encode_runs({{{0, 4}}}));
}

// A rectangle from the origin that covers the image gives back the input engine, with the stream
// unchanged.
TEST(CropVYRLE, WholeImageReturnsTheInput)
{
    const Pixels lines = sample_lines();
    const TestImage image =
        vyrle_image(24, static_cast<std::uint32_t>(lines.size()), encode(lines));
    // Growing width and height by 1 and 1000 checks that the cut size decides, not equality with
    // the requested one.
    for (const std::uint32_t grow : {0u, 1u, 1000u}) {
        const auto got = crop(image, 0, 0, 24 + grow, image.height + grow);
        EXPECT_TRUE(got.same_engine) << grow;
        EXPECT_EQ(got.bytes, image.bytes) << grow;
        EXPECT_EQ(got.leaked, 0u) << grow;
    }
    // Both sizes at the 32-bit maximum must still count as the whole image.
    const auto huge = crop(image, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_TRUE(huge.same_engine);
    EXPECT_EQ(huge.bytes, image.bytes);
}

// A stream that ends early is not an error for the crop: the output keeps the promised height and
// is filled up with empty lines.
TEST(CropVYRLE, LinesTheInputNoLongerDeliversAreEmpty)
{
    // The header promises 5 lines, the stream holds 2.
    const TestImage image = vyrle_image(10, 5, encode_runs({{{2, 8}}, {{0, 0}, {9, 9}}}));
    const auto got = crop(image, 1, 1, 9, 4);
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << got.function;
    EXPECT_EQ(got.height, 4u);
    EXPECT_EQ(got.bytes, encode_runs({{{8, 8}}, {}, {}, {}}));
    EXPECT_EQ(got.leaked, 0u);
}

TEST(CropVYRLE, RecordsWithTheStartAfterTheEndAreDropped)
{
    const TestImage image = vyrle_image(20, 1, encode_runs({{{1, 2}, {9, 6}, {12, 15}}}));
    // The window is columns 2 to 16. {1, 2} becomes {0, 0} and {12, 15} becomes {10, 13}. {9, 6}
    // touches the window by its numbers, but turns into start 7 and end 4, and the test of start
    // against end drops it.
    const auto got = crop(image, 2, 0, 15, 1);
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << got.function;
    EXPECT_EQ(got.bytes, encode_runs({{{0, 0}, {10, 13}}}));
}

// A failure in the reader has to stop the crop, unlike a stream that merely ends early.
TEST(CropVYRLE, InvalidInputEndsTheCrop)
{
    // A block of 12 bytes is not a whole number of records.
    auto stream = encode_runs({{{2, 8}}, {{3, 4}}});
    // Leaves one full record of 8 bytes and half of the next.
    stream.resize(12);
    const TestImage image = vyrle_image(10, 2, stream, 12);
    // y is 0, so the very first step is one that would write a line.
    const auto got = crop(image, 1, 0, 5, 2);
    EXPECT_EQ(got.status, ZELK_Status::ERROR_DATA);
    // The report is the line reader's own; the crop engine returns false without replacing it.
    EXPECT_EQ(got.function,
              "ZELK_VYRLELineBase::get_next_line() - invalid src_buffer's block bytes.");
    EXPECT_EQ(got.file, "zelk_vyrlelinebase");
    EXPECT_EQ(got.line, 321);
    EXPECT_TRUE(got.bytes.empty());
    EXPECT_EQ(got.leaked, 0u);
}

// Checks status, function, file and number of each report, and that a refused crop is not built
// and leaks nothing.
TEST(CropVYRLE, Refusals)
{
    // channels is part of a case so that the layout can be refused with a rectangle that is itself
    // valid.
    struct Case {
        std::uint32_t x, y, w, h;
        std::uint16_t channels;
        std::uint32_t status;
        const char* function;
        const char* file;
        std::int32_t line;
    };
    const char* engine = "ZELK_CropVYRLEEngine::initiate()";
    const char* file = "zelk_cropvyrleengine";
    // The 10 x 3 image is refused for x equal to the width, y equal to the height, width 0, height
    // 0, and an origin far outside. The last case has a good rectangle but two channels, which
    // gets past the argument test and fails at the layout test.
    const Case cases[] = {
        {10, 0, 1, 1, 1, ZELK_Status::ERROR_ARGUMENT, engine, file, 120},
        {0, 3, 1, 1, 1, ZELK_Status::ERROR_ARGUMENT, engine, file, 120},
        {1, 0, 0, 1, 1, ZELK_Status::ERROR_ARGUMENT, engine, file, 120},
        {1, 0, 1, 0, 1, ZELK_Status::ERROR_ARGUMENT, engine, file, 120},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 1, 1, 1, ZELK_Status::ERROR_ARGUMENT, engine, file, 120},
        {1, 1, 2, 2, 2, ZELK_Status::ERROR_UNSUPPORTED, engine, file, 131},
    };
    for (const Case& c : cases) {
        TestImage image = vyrle_image(10, 3, encode_runs({{{1, 4}}, {}, {{0, 9}}}));
        // Changes the channel count the image declares; the run stream stays as it was encoded.
        image.channels = c.channels;
        const std::string where = rect_text(c.x, c.y, c.w, c.h);
        const auto got = crop(image, c.x, c.y, c.w, c.h);
        EXPECT_FALSE(got.built) << where;
        EXPECT_EQ(got.status, c.status) << where;
        EXPECT_EQ(got.function, c.function) << where;
        EXPECT_EQ(got.file, c.file) << where;
        EXPECT_EQ(got.line, c.line) << where;
        EXPECT_EQ(got.leaked, 0u) << where;
    }
    const TestImage image = vyrle_image(10, 3, encode_runs({{{1, 4}}, {}, {{0, 9}}}));
    // Calls ZELK_CropVYRLE directly, because a null input given to ZELK_Crop is reported under
    // that class's own name.
    const auto null_input =
        zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
            return zelk::ZELK_CropVYRLE(m).engine(nullptr, 1, 0, 1, 1);
        });
    EXPECT_FALSE(null_input.built);
    EXPECT_EQ(null_input.status, ZELK_Status::ERROR_ARGUMENT);
    EXPECT_EQ(null_input.function, "ZELK_CropVYRLE::engine()");
    EXPECT_EQ(null_input.file, "zelk_cropvyrle");
    EXPECT_EQ(null_input.line, 65);
}

// Repeats one crop with allocations made to fail, to check the paths that give up halfway.
TEST(CropVYRLE, AllocationFailuresLeaveNothingBehind)
{
    const Pixels lines = sample_lines();
    const TestImage image =
        vyrle_image(24, static_cast<std::uint32_t>(lines.size()), encode(lines));
    const auto expected = encode(ref_crop(lines, 24, 3, 1, 15, 6));
    // n becomes fail_at of the pipeline, and expected is the stream of the undisturbed crop.
    zelk_test::expect_clean_allocation_failures(
        [&](std::size_t n) { return crop(image, 3, 1, 15, 6, n); }, expected);
}

}  // namespace
