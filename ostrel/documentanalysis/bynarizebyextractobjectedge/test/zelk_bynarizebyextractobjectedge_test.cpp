// Edge binarisation: the option's values and its gain table; pages without edges, with objects
// of photo-like content on a light platen, with busy borders and in colour against the
// stage-by-stage reference (zelk_edgemaskreference.h); the option's thresholds at work; tiny
// pages; the refusals with their sites and an allocation-failure sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_bynarizebyextractobjectedge.h"
#include "zelk_colorspace.h"
#include "zelk_colortype.h"
#include "zelk_edgemaskreference.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testcase.h"
#include "zelk_testimage.h"
#include "zelk_weightpatternreference.h"

namespace {

using edge_test::Plane;
using zelk::ZELK_BynarizeByExtractObjectEdgeOption;
using zelk::ZELK_Status;
using zelk_test::TestImage;

TEST(BynarizeByExtractObjectEdgeOption, ValuesDoNotDependOnTheResolution)
{
    for (std::uint32_t dpi : {75u, 300u, 40u}) {
        const ZELK_BynarizeByExtractObjectEdgeOption option(dpi);
        EXPECT_EQ(option.dpi, dpi);
        EXPECT_EQ(option.expansion_threshold, 4u);
        EXPECT_EQ(option.binarization_threshold, 75u);
        EXPECT_EQ(option.target_level, 60u);
        EXPECT_EQ(option.upper_gain, 6.0);
        EXPECT_EQ(option.lower_gain, 1.5);
        EXPECT_EQ(option.background_option.dpi, dpi);
    }
    // Only the embedded background option scales its band width.
    EXPECT_EQ(ZELK_BynarizeByExtractObjectEdgeOption(75).background_option.band_width, 4u);
    EXPECT_EQ(ZELK_BynarizeByExtractObjectEdgeOption(300).background_option.band_width, 16u);
    // The 40 dpi case shows that the width is not cut down: scaled from 16 at 300 dpi it would be
    // 16 * 40 / 300, about 2.13, and 3 is expected.
    EXPECT_EQ(ZELK_BynarizeByExtractObjectEdgeOption(40).background_option.band_width, 3u);
}

TEST(BynarizeByExtractObjectEdgeOption, GainTable)
{
    const ZELK_BynarizeByExtractObjectEdgeOption option(75);
    const struct {
        unsigned int level;
        double gain;
    } table[] = {
        {0, 6.0},  // no edges in the border bands: the upper gain
        {1, 6.0},          {9, 6.0},          {10, 6.0},  // 60 / 10 = 6 exactly
        {11, 60.0 / 11.0}, {12, 5.0},         {20, 3.0}, {24, 2.5},
        {30, 2.0},         {39, 60.0 / 39.0}, {40, 1.5},  // 60 / 40 = 1.5 exactly
        {41, 1.5},         {60, 1.5},  // busy borders: 1.0 is raised to the lower gain
        {255, 1.5},        {256, 1.5},
    };
    for (const auto& row : table)
        EXPECT_EQ(option.gain(row.level), row.gain) << "level " << row.level;
    // The gain follows the option's values.
    ZELK_BynarizeByExtractObjectEdgeOption other(75);
    // With target 90 and limits 0.5 to 2.0, level 60 gives 90 / 60 = 1.5 unclamped, level 200
    // would give 0.45 and is raised to 0.5, and level 0 takes the changed upper gain.
    other.target_level = 90;
    other.upper_gain = 2.0;
    other.lower_gain = 0.5;
    EXPECT_EQ(other.gain(0), 2.0);
    EXPECT_EQ(other.gain(60), 1.5);
    EXPECT_EQ(other.gain(200), 0.5);
}

struct Rect {
    std::uint32_t x, y, w, h;
};

// A light platen (225, a little noise) with rectangles of photo-like content: a diagonal ramp
// over 50..150 with noise.
Plane page_plane(std::uint32_t w, std::uint32_t h, const std::vector<Rect>& rects,
                 std::uint32_t seed)
{
    Plane p{w, h, zelk_test::noise_bytes(std::size_t{w} * h, seed)};
    for (auto& s : p.v)
        s = static_cast<unsigned char>(223 + s % 5);
    // Later rectangles overwrite earlier ones, so an inner object must follow the outer one in the
    // list. Parts beyond the page are cut off.
    for (const Rect& r : rects)
        for (std::uint32_t y = r.y; y < std::min(h, r.y + r.h); ++y)
            for (std::uint32_t x = r.x; x < std::min(w, r.x + r.w); ++x) {
                unsigned char& s = p.v[std::size_t(y) * w + x];
                // s still holds what was drawn before: on the platen 223..227, so s % 11 adds
                // 3..7, while over an earlier rectangle it can add 0..10. The ramp wraps from 89
                // back to 0, which puts sharp jumps inside larger objects too. The sum is at most
                // 50 + 89 + 10 = 149 and fits a byte.
                s = static_cast<unsigned char>(50 + (x * 3 + y * 2) % 90 + s % 11);
            }
    return p;
}

TestImage grey_image(const Plane& p)
{
    TestImage image{p.width, p.height, 1, 8, p.v};
    image.color_type = zelk::ZELK_ColorType_gray::instance();
    return image;
}

// The reference starts at gray_reverse, so it is fed 255 - s: the platen's 225 becomes 30. The
// grey tests thus also demand that the library's own conversion is exactly this mirror.
Plane reversed(const Plane& grey)
{
    Plane r = grey;
    for (auto& s : r.v)
        s = static_cast<unsigned char>(255 - s);
    return r;
}

// The stage keeps only the pointer, so the option must outlive every run of it; null passes
// through, which the refusal test uses. The engine creator is a temporary, gone once the engine
// pointer is returned.
zelk_test::BuildStage edge_stage(const ZELK_BynarizeByExtractObjectEdgeOption* option)
{
    return [option](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_BynarizeByExtractObjectEdge(m).engine(in, option);
    };
}

// The mask of image (0/1 per pixel) after checking the run and the output header.
std::vector<unsigned char> mask_of(const TestImage& image,
                                   const ZELK_BynarizeByExtractObjectEdgeOption& option)
{
    const auto r = zelk_test::run_pipeline(image, edge_stage(&option));
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " " << r.line;
    EXPECT_EQ(r.leaked, 0u);
    EXPECT_EQ(r.width, image.width);
    EXPECT_EQ(r.height, image.height);
    EXPECT_EQ(r.bits, 1);
    EXPECT_EQ(r.channels, 1);
    return edge_test::unpack_bits(r.bytes, image.width, image.height);
}

std::size_t set_count(const std::vector<unsigned char>& mask)
{
    return static_cast<std::size_t>(std::count(mask.begin(), mask.end(), 1));
}

// The weights of each edge kernel sum to 0 and edge pixels are repeated, so a flat page gives 0
// everywhere whatever its grey. Mirrored, that is 255 in every band: the reference's histogram
// walk takes all 256 bins and the level is 256 - 256 = 0. No gain lifts 0 above the threshold.
TEST(BynarizeByExtractObjectEdge, BlankPageGivesAnEmptyMaskAtTheUpperGain)
{
    const ZELK_BynarizeByExtractObjectEdgeOption option(75);
    for (unsigned char level : {0, 128, 230, 255}) {
        Plane blank{90, 70, std::vector<unsigned char>(90 * 70, level)};
        const auto ref = edge_test::edge_mask_reference(reversed(blank), option);
        for (int d = 0; d < 4; ++d) {
            EXPECT_EQ(ref.levels[d], 0u) << "direction " << d;
            EXPECT_EQ(ref.gains[d], 6.0) << "direction " << d;
        }
        EXPECT_EQ(mask_of(grey_image(blank), option), std::vector<unsigned char>(90 * 70, 0))
            << "level " << int(level);
    }
}

struct PageCase {
    std::string name;
    std::uint32_t width, height;
    std::vector<Rect> rects;
};

class EdgePages : public testing::TestWithParam<PageCase> {};

TEST_P(EdgePages, MatchTheReference)
{
    const PageCase& c = GetParam();
    const ZELK_BynarizeByExtractObjectEdgeOption option(75);
    // The seed comes from the page size, so a case repeats its noise from run to run. The two 100
    // x 90 cases share seed 3190 and differ only in their object.
    const Plane page = page_plane(c.width, c.height, c.rects, c.width * 31 + c.height);
    const auto ref = edge_test::edge_mask_reference(reversed(page), option);
    const auto got = mask_of(grey_image(page), option);
    EXPECT_EQ(zelk_test::first_difference_at(got, ref.mask, c.width), "")
        << c.name << ", gains " << ref.gains[0] << " " << ref.gains[1] << " " << ref.gains[2] << " "
        << ref.gains[3];
    // The outline of each object is found: most of its boundary lies within two pixels of the
    // mask (sides on the page's own edge are no edge: the page repeats its edge pixels).
    for (const Rect& r : c.rects) {
        std::size_t near = 0, total = 0;
        for (std::uint32_t y = r.y; y < std::min(c.height, r.y + r.h); ++y)
            for (std::uint32_t x = r.x; x < std::min(c.width, r.x + r.w); ++x) {
                // A side counts only where it is off the page's edge. For the 45 x 35 object at
                // (0, 0) just the column x = 44 and the row y = 34 count. A corner pixel is
                // counted once.
                const bool boundary = (x == r.x && x > 0) || (y == r.y && y > 0) ||
                                      (x + 1 == r.x + r.w && x + 1 < c.width) ||
                                      (y + 1 == r.y + r.h && y + 1 < c.height);
                if (!boundary)
                    continue;
                ++total;
                bool found = false;
                // Signed 64-bit coordinates let x - 2 go below 0 instead of wrapping, and the
                // range tests come before the mask is indexed.
                for (std::int64_t dy = -2; dy <= 2; ++dy)
                    for (std::int64_t dx = -2; dx <= 2; ++dx) {
                        const std::int64_t px = x + dx, py = y + dy;
                        found = found || (px >= 0 && py >= 0 && px < c.width && py < c.height &&
                                          got[std::size_t(py) * c.width + std::size_t(px)] == 1);
                    }
                near += found;
            }
        // Integer form of "more than 90 percent". The 50 x 40 object has 2 * (50 + 40) - 4 = 176
        // boundary pixels and needs 159 near ones; the 2 x 2 dot needs all 4. A total of 0 would
        // fail, so an object must have some side off the page's edge.
        EXPECT_GT(near * 10, total * 9) << c.name << ": " << near << " of " << total;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, EdgePages,
    testing::Values(PageCase{"one_object", 120, 100, {{30, 25, 50, 40}}},
                    PageCase{"two_objects", 160, 110, {{10, 12, 60, 40}, {90, 50, 55, 45}}},
                    PageCase{"touching_the_left_and_top", 100, 90, {{0, 0, 45, 35}}},
                    PageCase{"near_the_bottom_right", 100, 90, {{60, 55, 38, 33}}},
                    PageCase{"nested", 140, 120, {{10, 10, 110, 90}, {40, 35, 30, 25}}},
                    PageCase{"thin_strip", 120, 60, {{10, 28, 100, 3}}},
                    PageCase{"small_dot", 60, 50, {{30, 20, 2, 2}}}),
    zelk_test::CaseName());

TEST(BynarizeByExtractObjectEdge, FaintObjectOnACleanPlatenTakesTheUpperGain)
{
    // No edge at all in the border bands: every band level is 0, so is the estimate, and the
    // upper gain lifts the faint outline (an edge of 3 x 12 = 36) above the threshold.
    const ZELK_BynarizeByExtractObjectEdgeOption option(75);
    Plane page{100, 80, std::vector<unsigned char>(100 * 80, 225)};
    // Reversed, the object is 42 on 30. Its outermost pixels respond with 3 * (2 * 42 - 30 - 42) =
    // 36, and those just outside go negative and are clamped to 0. At the lower gain 36 * 1.5 = 54
    // would stay under 75; 36 * 6 = 216 passes.
    for (std::uint32_t y = 20; y < 60; ++y)
        for (std::uint32_t x = 25; x < 75; ++x)
            page.v[y * 100 + x] = 213;
    const auto ref = edge_test::edge_mask_reference(reversed(page), option);
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(ref.levels[d], 0u) << "direction " << d;
        EXPECT_EQ(ref.gains[d], 6.0) << "direction " << d;
    }
    const auto got = mask_of(grey_image(page), option);
    // The outline of the 50 x 40 object has 176 pixels, so this asks for most of it and rules out
    // agreement on an empty mask.
    EXPECT_GT(set_count(got), 150u);
    EXPECT_EQ(zelk_test::first_difference_at(got, ref.mask, 100), "");
}

TEST(BynarizeByExtractObjectEdge, BusyBordersTakeTheLowerGain)
{
    // Strong texture over the whole page, the border bands included: every band level passes
    // the limit, the estimate is 60 and 60 / 60 is raised to the lower gain.
    const ZELK_BynarizeByExtractObjectEdgeOption option(75);
    Plane page{80, 64, zelk_test::noise_bytes(80 * 64, 9)};
    const auto ref = edge_test::edge_mask_reference(reversed(page), option);
    // At gain 1.5 an edge value of 50 becomes 75, which is not above the threshold; 51 becomes
    // 76.5, is rounded to 77 and passes.
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(ref.levels[d], 60u) << "direction " << d;
        EXPECT_EQ(ref.gains[d], 1.5) << "direction " << d;
    }
    EXPECT_EQ(zelk_test::first_difference_at(mask_of(grey_image(page), option), ref.mask, 80), "");
}

TEST(BynarizeByExtractObjectEdge, ThresholdsOfTheOptionDecide)
{
    const Plane page = page_plane(110, 90, {{20, 15, 60, 50}, {85, 70, 20, 15}}, 4);
    ZELK_BynarizeByExtractObjectEdgeOption standard(75);
    const auto plain = mask_of(grey_image(page), standard);
    const struct {
        const char* name;
        unsigned int binarization, expansion, target;
    } variants[] = {
        {"binarisation 200", 200, 4, 60}, {"expansion 2", 75, 2, 60}, {"target 10", 75, 4, 10}};
    for (const auto& v : variants) {
        ZELK_BynarizeByExtractObjectEdgeOption option(75);
        option.binarization_threshold = v.binarization;
        option.expansion_threshold = v.expansion;
        option.target_level = v.target;
        const auto got = mask_of(grey_image(page), option);
        EXPECT_EQ(zelk_test::first_difference_at(
                      got, edge_test::edge_mask_reference(reversed(page), option).mask, 110),
                  "")
            << v.name;
        // Agreement with the reference would also hold if an option had no influence on either
        // side, so the mask must differ from the standard one too. For target 10 this needs a
        // level other than 0 in some direction, since level 0 gives the upper gain whatever the
        // target.
        EXPECT_NE(got, plain) << v.name << " changes nothing";
    }
}

TEST(BynarizeByExtractObjectEdge, ColourPageGoesThroughReverseGrey)
{
    // Three channels of different content; the reference starts from the library's own
    // conversion of the page to gray_reverse.
    const Plane r = page_plane(96, 80, {{20, 20, 50, 40}}, 1);
    const Plane g = page_plane(96, 80, {{22, 18, 50, 40}}, 2);
    const Plane b = page_plane(96, 80, {{20, 20, 40, 50}}, 3);
    TestImage colour{96, 80, 3, 8, std::vector<unsigned char>(96 * 80 * 3)};
    for (std::size_t i = 0; i < r.v.size(); ++i) {
        colour.bytes[3 * i] = r.v[i];
        colour.bytes[3 * i + 1] = g.v[i];
        colour.bytes[3 * i + 2] = b.v[i];
    }
    colour.color_type = zelk::ZELK_ColorType_s_rgb::instance();
    const auto reverse = zelk_test::run_pipeline(colour, [](zelk::ZELK_Manager* m,
                                                            zelk::ZELK_Engine* in) {
        return zelk::ZELK_ColorSpace(m).engine(in, zelk::ZELK_ColorType_gray_reverse::instance());
    });
    // Fatal, because the reference below reads reverse.bytes as a whole 96 x 80 plane of one byte
    // per pixel. Both sides start from the same conversion, so the colour weights themselves are
    // not checked here.
    ASSERT_EQ(reverse.status, ZELK_Status::SUCCESS);
    const ZELK_BynarizeByExtractObjectEdgeOption option(75);
    const auto ref = edge_test::edge_mask_reference(Plane{96, 80, reverse.bytes}, option);
    const auto got = mask_of(colour, option);
    EXPECT_GT(set_count(got), 100u);
    EXPECT_EQ(zelk_test::first_difference_at(got, ref.mask, 96), "");
}

TEST(BynarizeByExtractObjectEdge, TinyPages)
{
    const ZELK_BynarizeByExtractObjectEdgeOption option(75);
    // The reference's closing step clears every pixel with a neighbour outside the page, so the
    // first four sizes must give empty masks and only 9 x 9 has room for set pixels. They still
    // run the filters on pages smaller than the 3 x 3 kernel and narrower than the 4-pixel border
    // band.
    const std::uint32_t sizes[][2] = {{1, 1}, {3, 2}, {1, 20}, {20, 1}, {9, 9}};
    for (const auto& s : sizes) {
        const Plane page = page_plane(s[0], s[1], {{s[0] / 3, s[1] / 3, 2, 2}}, s[0] + s[1]);
        EXPECT_EQ(zelk_test::first_difference_at(
                      mask_of(grey_image(page), option),
                      edge_test::edge_mask_reference(reversed(page), option).mask, s[0]),
                  "")
            << s[0] << " x " << s[1];
    }
}

TEST(BynarizeByExtractObjectEdge, RefusalsReportTheirSites)
{
    const ZELK_BynarizeByExtractObjectEdgeOption option(75);
    const TestImage grey = grey_image(page_plane(30, 20, {}, 1));
    // The expected site includes a line number in the engine's source, so moving the argument
    // check there means changing it here. Null option and null input share one site.
    zelk_test::expect_refused(
        zelk_test::run_pipeline(grey, edge_stage(nullptr)), ZELK_Status::ERROR_ARGUMENT,
        "ZELK_BynarizeByExtractObjectEdge::engine()", "zelk_bynarizebyextractobjectedge", 147);
    zelk_test::expect_refused(
        zelk_test::run_pipeline(grey,
                                [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
                                    return zelk::ZELK_BynarizeByExtractObjectEdge(m).engine(
                                        nullptr, &option);
                                }),
        ZELK_Status::ERROR_ARGUMENT, "ZELK_BynarizeByExtractObjectEdge::engine()",
        "zelk_bynarizebyextractobjectedge", 147);
    // A page of no colour type cannot be turned to gray_reverse.
    TestImage none = grey;
    // Only the colour type of the copy changes. The conversion's own report has to remain the
    // final one when engine() gives up.
    none.color_type = nullptr;
    zelk_test::expect_refused(zelk_test::run_pipeline(none, edge_stage(&option)),
                              ZELK_Status::ERROR_UNSUPPORTED, "ZELK_ColorSpace::engine()",
                              "zelk_colorspace", 64);
    // 16-bit edge images are refused by the background estimate.
    TestImage deep{30, 20, 1, 16, std::vector<unsigned char>(30 * 20 * 2, 200)};
    deep.color_type = zelk::ZELK_ColorType_gray::instance();
    // The background estimate runs inside engine(), so this refusal comes while the chain is still
    // being built.
    zelk_test::expect_refused(zelk_test::run_pipeline(deep, edge_stage(&option)),
                              ZELK_Status::ERROR_UNSUPPORTED,
                              "ZELK_ExtractBackgroundByEdgeAreaEngine::initiate()",
                              "zelk_extractbackgroundbyedgeareaengine", 183);
}

TEST(BynarizeByExtractObjectEdge, AllocationFailuresEndCleanly)
{
    const ZELK_BynarizeByExtractObjectEdgeOption option(75);
    // The page is small, but its object gives every direction edges to work on, and the option has
    // to live until the sweep returns because the stage points to it.
    const TestImage page = grey_image(page_plane(28, 22, {{6, 5, 14, 11}}, 8));
    EXPECT_GT(zelk_test::expect_allocation_sweep(page, edge_stage(&option), 5000), 0u);
}

}  // namespace
