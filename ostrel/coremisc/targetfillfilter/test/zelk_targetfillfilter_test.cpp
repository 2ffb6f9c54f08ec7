// Expand and shrink through the pipeline, one table of cases over both: the plain rules of the
// mask-filter test support (expand: any target in the window, edge pixels repeated; shrink: a
// target pixel with any other value in its window, the outside reading as the fill value) for
// every window and size, the worked shapes with the 3 x 3 box, expand then shrink closing
// one-pixel gaps, every refusal with its report site and an allocation-failure sweep each.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zelk_expandfilter.h"
#include "zelk_kernelattr.h"
#include "zelk_maskfiltertest.h"
#include "zelk_shrinkfilter.h"
#include "zelk_status.h"
#include "zelk_testcase.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_ExpandFilter;
using zelk::ZELK_KernelAttr;
using zelk::ZELK_ShrinkFilter;
using zelk::ZELK_Status;
using zelk_test::TestImage;

// One of the two operators: its front-end stage and its plain rule.
struct Filter {
    // Both members take the window, then the target, then the fill. Target and fill are both
    // unsigned char, so a swapped pair still compiles and only shows up as wrong pixels.
    zelk_test::BuildStage (*stage)(const ZELK_KernelAttr&, unsigned char, unsigned char);
    // Computes the expected bytes from the input image alone, without the pipeline, so it can be
    // compared with what the stage produced.
    std::vector<unsigned char> (*reference)(const TestImage&, const ZELK_KernelAttr&, unsigned char,
                                            unsigned char);
};

const Filter EXPAND{zelk_test::window_stage<ZELK_ExpandFilter>, zelk_test::expand_reference};
const Filter SHRINK{zelk_test::window_stage<ZELK_ShrinkFilter>, zelk_test::shrink_reference};

const ZELK_KernelAttr BOX{3, 3, 1, 1};

// ---- the plain rule over every window and size ------------------------------------------------

struct TargetFill {
    unsigned char target;
    unsigned char fill;
    // The image picks an entry by noise byte modulo the list length, so repeating a value raises
    // its share: {0, 0, 0, 255} makes about one pixel in four 255. The list must not be empty.
    std::vector<unsigned char> values;
};

struct PlainRule {
    const char* name;
    Filter filter;
    std::vector<TargetFill> cases;
};

// Where target and fill differ, as with 9 and 77, a filled pixel can be told from a target that
// was merely kept. Shrinking with 255 as both target and fill has to return the input unchanged,
// because the only pixels it may rewrite already hold the fill.
const PlainRule PLAIN_RULES[] = {
    {"expand",
     EXPAND,
     {{255, 255, {0, 255}},
      {255, 255, {0, 0, 0, 255}},
      {9, 77, {0, 9, 200, 255}},
      {0, 128, {0, 255, 255, 255, 255}}}},
    // Mostly-target images, so that some pixels survive even the larger windows; a fill equal
    // to the target makes the outside count as target.
    {"shrink",
     SHRINK,
     {{255, 0, {0, 255, 255, 255, 255, 255, 255, 255}},
      {255, 255, {0, 255, 255, 255, 255, 255, 255, 255}},
      {9, 77, {0, 9, 9, 9, 9, 200, 9, 9, 9}},
      {0, 128, {0, 0, 0, 0, 0, 0, 0, 255}}}},
};

class TargetFillPlainRule : public testing::TestWithParam<PlainRule> {};

TEST_P(TargetFillPlainRule, MatchesForEveryWindowAndSize)
{
    const PlainRule& c = GetParam();
    // The seed runs on through all three loops, so 12 windows, 9 sizes and 4 cases use seeds 1 to
    // 432. Inserting a window, size or case shifts the seed, and so the image, of every
    // combination after it.
    std::uint32_t seed = 1;
    for (const ZELK_KernelAttr& w : zelk_test::test_windows()) {
        for (const auto& [width, height] : zelk_test::test_sizes()) {
            for (const TargetFill& tf : c.cases) {
                const TestImage image = zelk_test::value_image(width, height, seed++, tf.values);
                const auto r =
                    zelk_test::run_pipeline(image, c.filter.stage(w, tf.target, tf.fill));
                // One test body covers the whole sweep, so each message has to name its
                // combination. std::to_string promotes the unsigned char values to int and prints
                // numbers, not characters.
                const std::string where = zelk_test::window_name(w) + ", image " +
                                          std::to_string(width) + " x " + std::to_string(height) +
                                          ", target " + std::to_string(tf.target) + ", fill " +
                                          std::to_string(tf.fill);
                // A failed run ends the sweep for this operator here, since size and bytes are
                // only worth comparing after success. The checks below use EXPECT, so a mismatch
                // is recorded and the sweep goes on.
                ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << where << ": " << r.function;
                EXPECT_EQ(r.width, width) << where;
                EXPECT_EQ(r.height, height) << where;
                EXPECT_EQ(r.bits, 8) << where;
                EXPECT_EQ(zelk_test::first_difference_at(
                              r.bytes, c.filter.reference(image, w, tf.target, tf.fill), width),
                          "")
                    << where;
                EXPECT_EQ(r.leaked, 0u) << where;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetFillPlainRule, testing::ValuesIn(PLAIN_RULES),
                         zelk_test::CaseName());

// ---- worked shapes ----------------------------------------------------------------------------

struct Shape {
    const char* name;
    Filter filter;
    unsigned char target;
    unsigned char fill;
    TestImage in;
    // Must have the same size as the input picture, because the comparison passes only the input's
    // width.
    TestImage want;
};

using zelk_test::picture;

// Letters stand for their character codes, so they are neither target nor fill. In the last shrink
// picture only the middle pixel of the middle line has a 3 x 3 window made up wholly of 255. Every
// other # touches a letter or the outside, which reads as 0, and is cleared.
const Shape SHAPES[] = {
    {"expand: single pixel becomes a square", EXPAND, 255, 255,
     picture({".....", ".....", "..#..", ".....", "....."}),
     picture({".....", ".###.", ".###.", ".###.", "....."})},
    {"expand: pixel in the first column becomes two by three", EXPAND, 255, 255,
     picture({".....", "#....", ".....", "....."}), picture({"##...", "##...", "##...", "....."})},
    {"expand: pixel in a corner becomes two by two", EXPAND, 255, 255,
     picture({"....", "....", "...#"}), picture({"....", "..##", "..##"})},
    {"expand: other values keep theirs unless covered", EXPAND, 255, 255,
     picture({"a...b", "..#..", "c...d"}), picture({"a###b", ".###.", "c###d"})},
    {"shrink: square shrinks to its centre", SHRINK, 255, 0,
     picture({".....", ".###.", ".###.", ".###.", "....."}),
     picture({".....", ".....", "..#..", ".....", "....."})},
    {"shrink: a pixel in the first column always goes", SHRINK, 255, 0,
     picture({"###..", "###..", "###..", "###.."}), picture({".....", ".#...", ".#...", "....."})},
    {"shrink: a full image keeps only its inner pixels", SHRINK, 255, 0,
     picture({"####", "####", "####"}), picture({"....", ".##.", "...."})},
    {"shrink: other values keep theirs", SHRINK, 255, 0, picture({"a###b", "c###d", "e###f"}),
     picture({"a...b", "c.#.d", "e...f"})},
};

class TargetFillShape : public testing::TestWithParam<Shape> {};

TEST_P(TargetFillShape, WithTheThreeByThreeBox)
{
    const Shape& s = GetParam();
    const auto r = zelk_test::run_pipeline(s.in, s.filter.stage(BOX, s.target, s.fill));
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " line " << r.line;
    EXPECT_EQ(zelk_test::first_difference_at(r.bytes, s.want.bytes, s.in.width), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetFillShape, testing::ValuesIn(SHAPES), zelk_test::CaseName());

TEST(TargetFillChain, ExpandThenShrinkClosesOnePixelGaps)
{
    const TestImage in =
        picture({"..........", ".####.###.", ".####.###.", ".####.###.", ".........."});
    const auto r = zelk_test::run_pipeline(in, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* e) {
        // The fill must be 255 here because the next stage looks for 255 as its target; another
        // value would leave the grown pixels out of the shrink.
        zelk::ZELK_Engine* grown = ZELK_ExpandFilter(m).engine(e, &BOX, 255, 255);
        return ZELK_ShrinkFilter(m).engine(grown, &BOX, 255, 0);
    });
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << r.function;
    const TestImage want =
        picture({"..........", ".########.", ".########.", ".########.", ".........."});
    EXPECT_EQ(zelk_test::first_difference_at(r.bytes, want.bytes, in.width), "");
}

// ---- refusals ---------------------------------------------------------------------------------

struct Refusals {
    const char* name;
    void (*expect)(const zelk_test::WindowFilterSites&);
    zelk_test::WindowFilterSites sites;
};

// The numbers are compared with the line in each report: first the front end's for a null input,
// then the engine's for an unsupported input, for a missing, empty or wrongly anchored window, and
// for a window of one row or column. They have to change together with the lines the filters
// report.
const Refusals REFUSALS[] = {
    {"expand",
     zelk_test::expect_window_filter_refusals<ZELK_ExpandFilter>,
     {"ZELK_ExpandFilter::engine()", "zelk_expandfilter", 49, "ZELK_ExpandFilterEngine::initiate()",
      "zelk_expandfilterengine", 155, 161, 164}},
    {"shrink",
     zelk_test::expect_window_filter_refusals<ZELK_ShrinkFilter>,
     {"ZELK_ShrinkFilter::engine()", "zelk_shrinkfilter", 49, "ZELK_ShrinkFilterEngine::initiate()",
      "zelk_shrinkfilterengine", 118, 124, 127}},
};

class TargetFillRefused : public testing::TestWithParam<Refusals> {};

TEST_P(TargetFillRefused, EveryRefusalWithItsReport)
{
    // Runs fifteen refusals per filter: a null input, six unsupported inputs, seven bad windows
    // and a missing window.
    GetParam().expect(GetParam().sites);
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetFillRefused, testing::ValuesIn(REFUSALS),
                         zelk_test::CaseName());

// ---- allocation failures ----------------------------------------------------------------------

struct Sweep {
    const char* name;
    Filter filter;
    ZELK_KernelAttr window;
    TestImage image;
    unsigned char target;
    unsigned char fill;
};

// Both windows are lopsided or oblong, so mixed-up axes or anchors would show. The shrink window
// {3, 4, 0, 3} covers columns x to x + 2 and lines y - 3 to y.
const Sweep SWEEPS[] = {
    {"expand", EXPAND, {5, 3, 2, 1}, zelk_test::value_image(11, 6, 5, {0, 255, 0}), 255, 255},
    {"shrink", SHRINK, {3, 4, 0, 3}, zelk_test::value_image(9, 7, 3, {255, 255, 255, 0}), 255, 0},
};

class TargetFillMemory : public testing::TestWithParam<Sweep> {};

TEST_P(TargetFillMemory, EveryFailingAllocationEndsTheRunCleanly)
{
    const Sweep& c = GetParam();
    // The returned count has to exceed 2, so a sweep that ended almost at once fails instead of
    // passing unnoticed.
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(
                  c.image, c.filter.stage(c.window, c.target, c.fill),
                  c.filter.reference(c.image, c.window, c.target, c.fill)),
              2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetFillMemory, testing::ValuesIn(SWEEPS), zelk_test::CaseName());

}  // namespace
