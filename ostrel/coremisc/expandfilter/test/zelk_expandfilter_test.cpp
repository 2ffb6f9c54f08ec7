// Expansion through the pipeline against the plain rule computed here (any target in the window,
// edge pixels repeated), the worked shapes, the row function's bounds on lines narrower than the
// window, every refusal with its report site and an allocation-failure sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk_expandfilter.h"
#include "zelk_expandfilterengine.h"
#include "zelk_kernelattr.h"
#include "zelk_maskfiltertest.h"
#include "zelk_shrinkfilter.h"
#include "zelk_status.h"
#include "zelk_testcase.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_ExpandFilter;
using zelk::ZELK_KernelAttr;
using zelk::ZELK_Status;
using zelk_test::TestImage;

// The plain rule: fill where any window pixel (coordinates clamped to the image) is the target.
std::vector<unsigned char> reference(const TestImage& in, const ZELK_KernelAttr& w,
                                     unsigned char target, unsigned char fill)
{
    const auto at = [&](std::int64_t x, std::int64_t y) {
        x = std::clamp<std::int64_t>(x, 0, in.width - 1);
        y = std::clamp<std::int64_t>(y, 0, in.height - 1);
        return in.bytes[std::size_t(y) * in.width + std::size_t(x)];
    };
    std::vector<unsigned char> out;
    for (std::uint32_t y = 0; y < in.height; ++y) {
        for (std::uint32_t x = 0; x < in.width; ++x) {
            bool found = false;
            for (std::uint32_t r = 0; r < w.height && !found; ++r) {
                for (std::uint32_t c = 0; c < w.width && !found; ++c)
                    found = at(std::int64_t{x} + c - w.anchor_x,
                               std::int64_t{y} + r - w.anchor_y) == target;
            }
            out.push_back(found ? fill : at(x, y));
        }
    }
    return out;
}

struct TargetFill {
    unsigned char target;
    unsigned char fill;
    std::vector<unsigned char> values;
};

TEST(ExpandFilter, MatchesThePlainRuleForEveryWindowAndSize)
{
    const TargetFill cases[] = {{255, 255, {0, 255}},
                                {255, 255, {0, 0, 0, 255}},
                                {9, 77, {0, 9, 200, 255}},
                                {0, 128, {0, 255, 255, 255, 255}}};
    std::uint32_t seed = 1;
    for (const ZELK_KernelAttr& w : zelk_test::test_windows()) {
        for (const auto& [width, height] : zelk_test::test_sizes()) {
            for (const TargetFill& tf : cases) {
                const TestImage image = zelk_test::value_image(width, height, seed++, tf.values);
                const auto r = zelk_test::run_pipeline(
                    image, zelk_test::window_stage<ZELK_ExpandFilter>(w, tf.target, tf.fill));
                const std::string where = zelk_test::window_name(w) + ", image " +
                                          std::to_string(width) + " x " + std::to_string(height) +
                                          ", target " + std::to_string(tf.target);
                ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << where << ": " << r.function;
                EXPECT_EQ(r.width, width) << where;
                EXPECT_EQ(r.height, height) << where;
                EXPECT_EQ(r.bits, 8) << where;
                EXPECT_EQ(zelk_test::first_difference_at(
                              r.bytes, reference(image, w, tf.target, tf.fill), width),
                          "")
                    << where;
                EXPECT_EQ(r.leaked, 0u) << where;
            }
        }
    }
}

struct Shape {
    const char* name;
    TestImage in;
    TestImage want;
};

const ZELK_KernelAttr BOX{3, 3, 1, 1};

std::vector<unsigned char> expand(const TestImage& in, const ZELK_KernelAttr& w,
                                  unsigned char target, unsigned char fill)
{
    const auto r =
        zelk_test::run_pipeline(in, zelk_test::window_stage<ZELK_ExpandFilter>(w, target, fill));
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " line " << r.line;
    return r.bytes;
}

TEST(ExpandFilter, WorkedShapesWithTheThreeByThreeBox)
{
    using zelk_test::picture;
    const Shape shapes[] = {
        {"single pixel becomes a square", picture({".....", ".....", "..#..", ".....", "....."}),
         picture({".....", ".###.", ".###.", ".###.", "....."})},
        {"pixel in the first column becomes two by three",
         picture({".....", "#....", ".....", "....."}),
         picture({"##...", "##...", "##...", "....."})},
        {"pixel in a corner becomes two by two", picture({"....", "....", "...#"}),
         picture({"....", "..##", "..##"})},
        {"other values keep theirs unless covered", picture({"a...b", "..#..", "c...d"}),
         picture({"a###b", ".###.", "c###d"})},
    };
    for (const Shape& s : shapes)
        EXPECT_EQ(
            zelk_test::first_difference_at(expand(s.in, BOX, 255, 255), s.want.bytes, s.in.width),
            "")
            << s.name;
}

TEST(ExpandFilter, ThenShrinkClosesOnePixelGaps)
{
    const TestImage in =
        zelk_test::picture({"..........", ".####.###.", ".####.###.", ".####.###.", ".........."});
    const auto r = zelk_test::run_pipeline(in, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* e) {
        zelk::ZELK_Engine* grown = ZELK_ExpandFilter(m).engine(e, &BOX, 255, 255);
        return zelk::ZELK_ShrinkFilter(m).engine(grown, &BOX, 255, 0);
    });
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << r.function;
    const TestImage want =
        zelk_test::picture({"..........", ".########.", ".########.", ".########.", ".........."});
    EXPECT_EQ(zelk_test::first_difference_at(r.bytes, want.bytes, in.width), "");
}

// The rows of a ring over one line: width + window width - 1 pixels, all of value v.
std::vector<const unsigned char*> ring_rows(const std::vector<unsigned char>& row,
                                            std::uint32_t height)
{
    return std::vector<const unsigned char*>(height, row.data());
}

// Lines narrower than twice the window: the shortcut must never decide a pixel at or past the
// width (its limit is negative there), so the bytes after the line stay as they were.
TEST(ExpandFilter, RowOnNarrowLinesWritesOnlyTheLine)
{
    const ZELK_KernelAttr windows[] = {{5, 2, 0, 0}, {8, 3, 7, 1}, {4, 2, 1, 1}, {16, 2, 3, 0}};
    for (const ZELK_KernelAttr& w : windows) {
        for (std::uint32_t width = 1; width <= 2 * w.width + 2; ++width) {
            for (unsigned char v : {255, 0}) {
                const std::vector<unsigned char> row(width + w.width - 1, v);
                const auto rows = ring_rows(row, w.height);
                std::vector<unsigned char> out(width + 64, 0xAA);
                zelk::expand_row(rows.data(), w, width, 255, 17, out.data());
                const std::string where = zelk_test::window_name(w) + ", width " +
                                          std::to_string(width) + ", value " + std::to_string(v);
                const unsigned char want = v == 255 ? 17 : 0;
                EXPECT_EQ(std::count(out.begin(), out.begin() + width, want), width) << where;
                EXPECT_EQ(std::count(out.begin() + width, out.end(), 0xAA), 64) << where;
            }
        }
    }
}

// A target only in the last column of a line a little wider than the window: the pixels it
// decides through the shortcut are the ones the plain rule gives.
TEST(ExpandFilter, ShortcutAndPlainTestMeetAtTheLimit)
{
    const ZELK_KernelAttr w{4, 2, 1, 0};
    for (std::uint32_t width = 1; width <= 14; ++width) {
        for (std::uint32_t spot = 0; spot < width; ++spot) {
            TestImage in{width, 2, 1, 8, std::vector<unsigned char>(2 * width, 3)};
            in.bytes[width + spot] = 255;
            EXPECT_EQ(zelk_test::first_difference_at(expand(in, w, 255, 1),
                                                     reference(in, w, 255, 1), width),
                      "")
                << "width " << width << ", target at " << spot;
        }
    }
}

// ---- refusals ---------------------------------------------------------------------------------

TEST(ExpandRefused, EveryRefusalWithItsReport)
{
    zelk_test::expect_window_filter_refusals<ZELK_ExpandFilter>(
        {"ZELK_ExpandFilter::engine()", "zelk_expandfilter", 49,
         "ZELK_ExpandFilterEngine::initiate()", "zelk_expandfilterengine", 155, 161, 164});
}

TEST(ExpandMemory, EveryFailingAllocationEndsTheRunCleanly)
{
    const ZELK_KernelAttr w{5, 3, 2, 1};
    const TestImage image = zelk_test::value_image(11, 6, 5, {0, 255, 0});
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(
                  image, zelk_test::window_stage<ZELK_ExpandFilter>(w, 255, 255),
                  reference(image, w, 255, 255)),
              2u);
}

}  // namespace
