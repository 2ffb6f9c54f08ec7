// Shrinking through the pipeline against the plain rule computed here (a target pixel with any
// other value in its window, the outside reading as the fill value), the worked shapes, every
// refusal with its report site and an allocation-failure sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zelk_kernelattr.h"
#include "zelk_maskfiltertest.h"
#include "zelk_shrinkfilter.h"
#include "zelk_shrinkfilterengine.h"
#include "zelk_status.h"
#include "zelk_testcase.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_KernelAttr;
using zelk::ZELK_ShrinkFilter;
using zelk::ZELK_Status;
using zelk_test::TestImage;

// Works the erosion rule out pixel by pixel straight from the image, without a ring or a vector
// test, so it shares no row code with the engine it judges.
std::vector<unsigned char> reference(const TestImage& in, const ZELK_KernelAttr& w,
                                     unsigned char target, unsigned char fill)
{
    // Coordinates are signed because a window can start left of or above the image: pixel 0 with
    // anchor column 1 asks for column -1 and gets the fill value.
    const auto at = [&](std::int64_t x, std::int64_t y) -> unsigned char {
        if (x < 0 || y < 0 || x >= in.width || y >= in.height)
            return fill;
        return in.bytes[std::size_t(y) * in.width + std::size_t(x)];
    };
    std::vector<unsigned char> out;
    for (std::uint32_t y = 0; y < in.height; ++y) {
        for (std::uint32_t x = 0; x < in.width; ++x) {
            bool other = false;
            for (std::uint32_t r = 0; r < w.height; ++r) {
                for (std::uint32_t c = 0; c < w.width; ++c)
                    other = other || at(std::int64_t{x} + c - w.anchor_x,
                                        std::int64_t{y} + r - w.anchor_y) != target;
            }
            // A pixel that is not the target keeps its value whatever its window holds. With
            // target 9, fill 77 and a 3 x 3 box, a 200 beside a 9 stays 200 while that 9 becomes
            // 77.
            out.push_back(at(x, y) == target && other ? fill : at(x, y));
        }
    }
    return out;
}

struct TargetFill {
    unsigned char target;
    unsigned char fill;
    // The pixel values an image is made from. Repeats weight the mix: seven of the eight entries
    // in the first case are the target.
    std::vector<unsigned char> values;
};

TEST(ShrinkFilter, MatchesThePlainRuleForEveryWindowAndSize)
{
    // Mostly-target images, so that some pixels survive even the larger windows; a fill equal
    // to the target makes the outside count as target.
    const TargetFill cases[] = {{255, 0, {0, 255, 255, 255, 255, 255, 255, 255}},
                                {255, 255, {0, 255, 255, 255, 255, 255, 255, 255}},
                                {9, 77, {0, 9, 9, 9, 9, 200, 9, 9, 9}},
                                {0, 128, {0, 0, 0, 0, 0, 0, 0, 255}}};
    // Goes up by one per image, so each combination has its own seed and every run repeats the
    // same ones. Adding a window or size shifts the seeds of all later cases.
    std::uint32_t seed = 1;
    for (const ZELK_KernelAttr& w : zelk_test::test_windows()) {
        for (const auto& [width, height] : zelk_test::test_sizes()) {
            for (const TargetFill& tf : cases) {
                const TestImage image = zelk_test::value_image(width, height, seed++, tf.values);
                const auto r = zelk_test::run_pipeline(
                    image, zelk_test::window_stage<ZELK_ShrinkFilter>(w, tf.target, tf.fill));
                const std::string where = zelk_test::window_name(w) + ", image " +
                                          std::to_string(width) + " x " + std::to_string(height) +
                                          ", target " + std::to_string(tf.target) + ", fill " +
                                          std::to_string(tf.fill);
                // A failed run stops the whole test here, as its bytes would mean nothing. The
                // checks below only record a failure and let the other combinations run.
                ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << where << ": " << r.function;
                EXPECT_EQ(r.width, width) << where;
                EXPECT_EQ(r.height, height) << where;
                EXPECT_EQ(zelk_test::first_difference_at(
                              r.bytes, reference(image, w, tf.target, tf.fill), width),
                          "")
                    << where;
                EXPECT_EQ(r.leaked, 0u) << where;
            }
        }
    }
}

const ZELK_KernelAttr BOX{3, 3, 1, 1};

struct Shape {
    const char* name;
    TestImage in;
    TestImage want;
};

// Target 255 and fill 0 make the outside read as background. In the full 4 x 3 image, pixel (1, 1)
// has columns 0 to 2 and rows 0 to 2 all set and stays, while (0, 1) reaches column -1 and goes.
// The letters are neither target nor fill, so they must come through unchanged while the target
// pixels beside them erode.
TEST(ShrinkFilter, WorkedShapesWithTheThreeByThreeBox)
{
    using zelk_test::picture;
    const Shape shapes[] = {
        {"square shrinks to its centre", picture({".....", ".###.", ".###.", ".###.", "....."}),
         picture({".....", ".....", "..#..", ".....", "....."})},
        {"a pixel in the first column always goes", picture({"###..", "###..", "###..", "###.."}),
         picture({".....", ".#...", ".#...", "....."})},
        {"a full image keeps only its inner pixels", picture({"####", "####", "####"}),
         picture({"....", ".##.", "...."})},
        {"other values keep theirs", picture({"a###b", "c###d", "e###f"}),
         picture({"a...b", "c.#.d", "e...f"})},
    };
    for (const Shape& s : shapes) {
        const auto r =
            zelk_test::run_pipeline(s.in, zelk_test::window_stage<ZELK_ShrinkFilter>(BOX, 255, 0));
        ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << s.name << ": " << r.function;
        EXPECT_EQ(zelk_test::first_difference_at(r.bytes, s.want.bytes, s.in.width), "") << s.name;
    }
}

// ---- refusals ---------------------------------------------------------------------------------

TEST(ShrinkRefused, EveryRefusalWithItsReport)
{
    // These numbers must match the sites given in the shrink sources: 49 from the front end, then
    // 118, 124 and 127 for the engine's input, window and one-row-or-column tests.
    zelk_test::expect_window_filter_refusals<ZELK_ShrinkFilter>(
        {"ZELK_ShrinkFilter::engine()", "zelk_shrinkfilter", 49,
         "ZELK_ShrinkFilterEngine::initiate()", "zelk_shrinkfilterengine", 118, 124, 127});
}

TEST(ShrinkMemory, EveryFailingAllocationEndsTheRunCleanly)
{
    // With its anchor in the first column of the last row, this window reaches three lines up and
    // two columns right, but never down or left.
    const ZELK_KernelAttr w{3, 4, 0, 3};
    const TestImage image = zelk_test::value_image(9, 7, 3, {255, 255, 255, 0});
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(
                  image, zelk_test::window_stage<ZELK_ShrinkFilter>(w, 255, 0),
                  reference(image, w, 255, 0)),
              2u);
}

}  // namespace
