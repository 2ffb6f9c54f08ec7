// Background level estimate: the combination rule on the hand-worked band levels, whole images
// whose bands give chosen levels, random images against band histograms and a rule written out
// here, the option's resolution scaling, the refusals and an allocation-failure sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zelk_colortype.h"
#include "zelk_extractbackgroundbyedgearea.h"
#include "zelk_failuresweep.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testcase.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_ExtractBackgroundByEdgeAreaEngine;
using zelk::ZELK_ExtractBackgroundByEdgeAreaOption;
using zelk::ZELK_Status;
using zelk_test::TestImage;

// The preset for the result. It is far above 256, the highest band level, so a test can tell
// whether the engine wrote anything.
constexpr unsigned int UNTOUCHED = 0xC0FFEEu;

// Builds an image in the one format the engine accepts. The number of bytes is not checked against
// width * height here, which the short-input test relies on.
TestImage grey(std::uint32_t width, std::uint32_t height, std::vector<unsigned char> bytes)
{
    TestImage image{width, height, 1, 8, std::move(bytes)};
    image.color_type = zelk::ZELK_ColorType_gray::instance();
    return image;
}

// The outcome of one run together with the level it wrote, or the preset if it wrote none.
struct Estimate {
    zelk_test::PipelineResult run;
    unsigned int level = UNTOUCHED;
};

// Runs the whole path from creator to last step on one image. The allocation sweep passes its
// counter as fail_at; the other tests leave it at 0.
Estimate estimate(const TestImage& image, const ZELK_ExtractBackgroundByEdgeAreaOption& option,
                  std::size_t fail_at = 0)
{
    Estimate e;
    e.run = zelk_test::run_analysis(
        image,
        [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            // The engine holds &e.level and writes through it in its last step, so e must stay in
            // place until run_analysis() returns. The creator is a temporary and is gone once
            // engine() has returned.
            return zelk::ZELK_ExtractBackgroundByEdgeArea(m).engine(in, &e.level, &option);
        },
        fail_at);
    return e;
}

// Calls the rule directly with the 75 dpi defaults, limit 60 and tolerance 5, without an image.
// The order of the arguments does not matter to the result, because the rule sorts the levels
// first.
unsigned int combine(unsigned int a, unsigned int b, unsigned int c, unsigned int d)
{
    const unsigned int levels[4] = {a, b, c, d};
    return ZELK_ExtractBackgroundByEdgeAreaEngine::combine(
        levels, ZELK_ExtractBackgroundByEdgeAreaOption(75));
}

TEST(ExtractBackgroundByEdgeArea, CombinesHandWorkedBandLevels)
{
    // The cases below reach every branch of the rule, and for three and four levels they show each
    // outer level once kept and once left out. Several are given unsorted, so a rule that skipped
    // the sort would fail.
    EXPECT_EQ(combine(255, 255, 255, 255), 60u);  // none at or below the limit
    EXPECT_EQ(combine(70, 41, 80, 256), 41u);     // one
    EXPECT_EQ(combine(30, 70, 33, 80), 31u);      // two: (30 + 33) / 2
    EXPECT_EQ(combine(44, 90, 20, 40), 42u);      // three: 20 is below 35, 44 within 45
    EXPECT_EQ(combine(3, 2, 61, 9), 2u);          // three, middle 3: bound 0 keeps 2, 9 > 8
    EXPECT_EQ(combine(10, 40, 42, 45), 42u);      // four: 10 below 36, 45 within 46
    EXPECT_EQ(combine(10, 20, 40, 50), 30u);      // four, middle two apart: the mean of all
    EXPECT_EQ(combine(1, 2, 3, 60), 2u);          // four, m = 2: m - 5 <= 0 keeps 1; 60 > 7
    EXPECT_EQ(combine(50, 52, 62, 300), 51u);     // two; the levels above the limit are ignored
}

// Each band of a 400 x 400 page one value (the corners take the value of the top and bottom
// bands) over a white middle: band level = 255 - value.
TEST(ExtractBackgroundByEdgeArea, BandsOfOneValueGiveTheirMirroredLevels)
{
    // A side band has 400 * 4 = 1600 pixels and a goal of 80. Its two corners carry the top and
    // bottom values but hold only 32 pixels, too few to reach the goal, so the walk ends at the
    // side's own value. A value of 225 ends it after 226 bins, which gives level 30.
    const std::uint32_t n = 400;
    const struct {
        unsigned char top, right, bottom, left;
        unsigned int want;
    } cases[] = {
        {0, 0, 0, 0, 60},          // every band 255
        {225, 185, 222, 175, 31},  // levels 30, 70, 33, 80
        {235, 211, 165, 215, 42},  // levels 20, 44, 90, 40
        {245, 213, 215, 210, 42},  // levels 10, 42, 40, 45
        {245, 205, 235, 215, 30},  // levels 10, 50, 20, 40
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> bytes(std::size_t{n} * n, 255);
        for (std::uint32_t y = 0; y < n; ++y) {
            for (std::uint32_t x = 0; x < n; ++x) {
                unsigned char& v = bytes[std::size_t{y} * n + x];
                if (y < 4)
                    v = c.top;
                else if (y >= n - 4)
                    v = c.bottom;
                else if (x < 4)
                    v = c.left;
                else if (x >= n - 4)
                    v = c.right;
            }
        }
        const Estimate e = estimate(grey(n, n, bytes), ZELK_ExtractBackgroundByEdgeAreaOption(75));
        ASSERT_EQ(e.run.status, ZELK_Status::SUCCESS) << e.run.function;
        EXPECT_EQ(e.level, c.want)
            << int(c.top) << " " << int(c.right) << " " << int(c.bottom) << " " << int(c.left);
        EXPECT_EQ(e.run.leaked, 0u);
    }
}

// The reference: band histograms counted pixel by pixel from the band rectangles, the walk, and
// the rule as the description gives it.
unsigned int reference(const TestImage& image, const ZELK_ExtractBackgroundByEdgeAreaOption& o)
{
    // Signed 64-bit values let w - b and h - b go negative when a band is deeper than the image;
    // every pixel then passes the test, which matches the engine's clamped loops.
    const long long w = image.width, h = image.height, b = o.band_width;
    std::vector<std::vector<unsigned>> hist(4, std::vector<unsigned>(256, 0));
    for (long long y = 0; y < h; ++y) {
        for (long long x = 0; x < w; ++x) {
            const unsigned char v = image.bytes[std::size_t(y * w + x)];
            // The four tests are independent, not a chain: a corner pixel belongs to two bands,
            // and in an image smaller than the band width a pixel belongs to all four.
            if (y < b)
                ++hist[0][v];
            if (x >= w - b)
                ++hist[1][v];
            if (y >= h - b)
                ++hist[2][v];
            if (x < b)
                ++hist[3][v];
        }
    }
    std::vector<long long> levels;
    for (int band = 0; band < 4; ++band) {
        // Even indices are top and bottom, which run along the width; odd ones are right and left,
        // which run along the height. The depth is the nominal one even if the image is shallower,
        // as in the engine.
        const long long size = (band % 2 == 0 ? w : h) * b;
        // The cast drops the fraction: 16 pixels at 0.05 give 0.8 and so a goal of 0, for which
        // the walk takes no bin at all.
        const long long goal = (long long)(double(size) * o.ratio);
        long long sum = 0, c = 0;
        while (c < 256 && sum < goal)
            sum += hist[band][std::size_t(c++)];
        levels.push_back(256 - c);
    }
    std::sort(levels.begin(), levels.end());
    const long long lim = o.limit, tol = o.tolerance;
    const long long n =
        std::count_if(levels.begin(), levels.end(), [&](long long v) { return v <= lim; });
    const auto& L = levels;
    if (n == 0)
        return o.limit;
    if (n == 1)
        return unsigned(L[0]);
    if (n == 2)
        return unsigned((L[0] + L[1]) / 2);
    std::vector<long long> kept;
    if (n == 3) {
        kept.push_back(L[1]);
        // The first condition stands for the engine's bound of 0. Levels are never negative, so
        // with a middle level of 3 and tolerance 5 any lowest level is kept.
        if (L[1] - tol <= 0 || L[0] >= L[1] - tol)
            kept.push_back(L[0]);
        if (L[2] <= L[1] + tol)
            kept.push_back(L[2]);
    } else if (L[2] - L[1] > 2 * tol) {
        kept = L;
    } else {
        const long long m = (L[1] + L[2]) / 2;
        kept = {L[1], L[2]};
        if (!(m - tol > 0 && L[0] < m - tol))
            kept.push_back(L[0]);
        if (L[3] <= m + tol)
            kept.push_back(L[3]);
    }
    // Each path that leads here has kept at least one level, so the divisor is not zero.
    long long sum = 0;
    for (long long v : kept)
        sum += v;
    return unsigned(sum / (long long)kept.size());
}

TEST(ExtractBackgroundByEdgeArea, RandomPagesMatchTheReference)
{
    // The sizes start below the band width on purpose. The resolutions give bands of 4, 3, 8 and
    // 16 pixels, so at 300 dpi the 5 x 9 image lies wholly inside all four bands, while 130 x 70
    // keeps a middle that no band covers.
    const std::uint32_t sizes[][2] = {{1, 1}, {3, 2}, {5, 9}, {40, 30}, {130, 70}, {64, 200}};
    const std::uint32_t dpis[] = {75, 40, 150, 300};
    std::uint32_t seed = 3;
    for (const auto& size : sizes) {
        for (std::uint32_t dpi : dpis) {
            for (int variant = 0; variant < 4; ++variant) {
                // Dark noise, so that band levels fall around the limit.
                auto bytes = zelk_test::noise_bytes(std::size_t{size[0]} * size[1], seed++);
                for (auto& v : bytes)
                    v = static_cast<unsigned char>(255 - (v % (40 + 30 * variant)) - 150);
                ZELK_ExtractBackgroundByEdgeAreaOption option(dpi);
                // The variants use tolerances 3, 7, 11 and 15; the reference reads the same
                // option, so both sides apply the same value.
                option.tolerance = 3u + variant * 4u;
                const TestImage image = grey(size[0], size[1], bytes);
                const Estimate e = estimate(image, option);
                const std::string where = std::to_string(size[0]) + " x " +
                                          std::to_string(size[1]) + " at " + std::to_string(dpi) +
                                          " dpi, variant " + std::to_string(variant);
                ASSERT_EQ(e.run.status, ZELK_Status::SUCCESS) << where << ": " << e.run.function;
                EXPECT_EQ(e.level, reference(image, option)) << where;
                EXPECT_EQ(e.run.leaked, 0u) << where;
            }
        }
    }
}

TEST(ExtractBackgroundByEdgeArea, OptionScalesTheBandWidthWithTheResolution)
{
    const ZELK_ExtractBackgroundByEdgeAreaOption at75(75);
    EXPECT_EQ(at75.dpi, 75u);
    EXPECT_EQ(at75.band_width, 4u);
    // An exact comparison holds here because the member is initialised from the same literal.
    EXPECT_EQ(at75.ratio, 0.05);
    EXPECT_EQ(at75.tolerance, 5u);
    EXPECT_EQ(at75.limit, 60u);
    EXPECT_EQ(ZELK_ExtractBackgroundByEdgeAreaOption(300).band_width, 16u);
    EXPECT_EQ(ZELK_ExtractBackgroundByEdgeAreaOption(40).band_width, 3u);  // as 50 dpi: 2.67
    // Zero is raised to 50 dpi like any other low value, so the band keeps 3 pixels.
    EXPECT_EQ(ZELK_ExtractBackgroundByEdgeAreaOption(0).band_width, 3u);
    EXPECT_EQ(ZELK_ExtractBackgroundByEdgeAreaOption(600).band_width, 32u);
    EXPECT_EQ(ZELK_ExtractBackgroundByEdgeAreaOption(100).band_width, 5u);  // 5.33
    // 84 and 85 dpi lie on either side of 4.5, where the rounded width changes from 4 to 5.
    EXPECT_EQ(ZELK_ExtractBackgroundByEdgeAreaOption(84).band_width, 4u);   // 4.48
    EXPECT_EQ(ZELK_ExtractBackgroundByEdgeAreaOption(85).band_width, 5u);   // 4.53
    // Tolerance and limit are grey levels, not lengths, so the resolution must leave them alone.
    EXPECT_EQ(ZELK_ExtractBackgroundByEdgeAreaOption(300).tolerance, 5u);
    EXPECT_EQ(ZELK_ExtractBackgroundByEdgeAreaOption(300).limit, 60u);
    // The copy starts with a width of 4, so the 16 checked below can only come from the
    // assignment.
    ZELK_ExtractBackgroundByEdgeAreaOption copy(75);
    copy = ZELK_ExtractBackgroundByEdgeAreaOption(300);
    EXPECT_EQ(copy.dpi, 300u);
    EXPECT_EQ(copy.band_width, 16u);
}

TEST(ExtractBackgroundByEdgeArea, SmallBandsHaveNoGoalAndAreNeverCounted)
{
    // 4 x 4 at 75 dpi: every band has 16 pixels, a goal of trunc(0.8) = 0 and level 256.
    const Estimate e = estimate(grey(4, 4, std::vector<unsigned char>(16, 0)),
                                ZELK_ExtractBackgroundByEdgeAreaOption(75));
    ASSERT_EQ(e.run.status, ZELK_Status::SUCCESS);
    // All four levels are 256 and none lies at or below the limit, so the rule returns the limit
    // itself.
    EXPECT_EQ(e.level, 60u);
}

// One refused input and the report expected for it. The table below gives the members of site
// without inner braces, so its values must keep the order of ExpectedReport.
struct Refusal {
    const char* name;
    TestImage image;
    zelk_test::ExpectedReport site;
};

// Builds a 6 x 5 image of a chosen format. Each line is rounded up to whole bytes, 1 byte at 1 bit
// and 12 at 16 bits, so the data is complete and only the format can be the reason for a refusal.
TestImage variant(std::uint16_t bits, std::uint16_t channels, bool gray,
                  const zelk::ZELK_DataType* type = zelk::ZELK_DataType::u_integer)
{
    TestImage image{6, 5, channels, bits,
                    std::vector<unsigned char>(std::size_t{(bits * channels * 6u + 7) / 8} * 5, 9)};
    // Without gray the colour type stays at the default of TestImage, which is what the first
    // refusal case needs.
    image.data_type = type;
    if (gray)
        image.color_type = zelk::ZELK_ColorType_gray::instance();
    return image;
}

constexpr const char* ENGINE = "ZELK_ExtractBackgroundByEdgeAreaEngine::initiate()";
constexpr const char* ENGINE_FILE = "zelk_extractbackgroundbyedgeareaengine";

// Each case departs from the accepted format in one property only, so each tests a different
// condition of is_grey_8bit(). The number 183 must equal the one initiate() passes to report();
// the two have to change together.
const Refusal REFUSALS[] = {
    {"colour type none", variant(8, 1, false), ZELK_Status::ERROR_UNSUPPORTED, ENGINE, ENGINE_FILE,
     183},
    {"16 bits", variant(16, 1, true), ZELK_Status::ERROR_UNSUPPORTED, ENGINE, ENGINE_FILE, 183},
    {"1 bit", variant(1, 1, true), ZELK_Status::ERROR_UNSUPPORTED, ENGINE, ENGINE_FILE, 183},
    {"signed", variant(8, 1, true, zelk::ZELK_DataType::s_integer), ZELK_Status::ERROR_UNSUPPORTED,
     ENGINE, ENGINE_FILE, 183},
};

class ExtractBackgroundRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(ExtractBackgroundRefusal, ReportsItsSite)
{
    const Refusal& c = GetParam();
    const Estimate e = estimate(c.image, ZELK_ExtractBackgroundByEdgeAreaOption(75));
    zelk_test::expect_refused(e.run, c.site);
    // initiate() refuses the format before it stores the level pointer, so the preset must
    // survive.
    EXPECT_EQ(e.level, UNTOUCHED);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtractBackgroundRefusal, testing::ValuesIn(REFUSALS),
                         zelk_test::CaseName());

TEST(ExtractBackgroundByEdgeArea, MissingInputResultOrOptionIsRefused)
{
    const TestImage image = grey(6, 5, std::vector<unsigned char>(30, 1));
    const ZELK_ExtractBackgroundByEdgeAreaOption option(75);
    // Each round withholds one argument: first the input, then the level, then the option. All
    // three must end in the same report, because engine() checks them in a single call.
    for (int missing = 0; missing < 3; ++missing) {
        unsigned int level = UNTOUCHED;
        const auto r =
            zelk_test::run_analysis(image, [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                return zelk::ZELK_ExtractBackgroundByEdgeArea(m).engine(
                    missing == 0 ? nullptr : in, missing == 1 ? nullptr : &level,
                    missing == 2 ? nullptr : &option);
            });
        zelk_test::expect_refused(r, ZELK_Status::ERROR_ARGUMENT,
                                  "ZELK_ExtractBackgroundByEdgeArea::engine()",
                                  "zelk_extractbackgroundbyedgearea", 64);
        EXPECT_EQ(level, UNTOUCHED) << missing;
    }
}

TEST(ExtractBackgroundByEdgeArea, ShortInputLeavesTheLevelAlone)
{
    // The source ends after two of five lines.
    TestImage image = grey(6, 5, std::vector<unsigned char>(12, 1));
    const Estimate e = estimate(image, ZELK_ExtractBackgroundByEdgeAreaOption(75));
    // execute() ends on a missing line without reporting anything itself, so the run counts as
    // successful. The level is written only when the fifth line has been counted, so a caller can
    // recognise this case only by the unchanged preset.
    EXPECT_EQ(e.run.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(e.level, UNTOUCHED);
    EXPECT_EQ(e.run.leaked, 0u);
}

TEST(ExtractBackgroundByEdgeArea, EveryFailingAllocationEndsTheRunCleanly)
{
    const TestImage image = grey(30, 20, zelk_test::noise_bytes(600, 5));
    const ZELK_ExtractBackgroundByEdgeAreaOption option(75);
    // The expected level comes from the reference, not from an earlier engine run, so the sweep
    // also checks the result of the run that succeeds.
    const unsigned int want = reference(image, option);
    const std::size_t refused = zelk_test::sweep_failing_allocations(
        [&](std::size_t n) {
            const Estimate e = estimate(image, option, n);
            EXPECT_EQ(e.run.leaked, 0u) << "allocation " << n;
            if (e.run.status == ZELK_Status::SUCCESS) {
                EXPECT_EQ(e.level, want);
                // True marks the run that got through despite the counter; false marks one that
                // ended in a memory error.
                return true;
            }
            EXPECT_EQ(e.run.status, ZELK_Status::ERROR_MEMORY) << "allocation " << n;
            EXPECT_EQ(e.level, UNTOUCHED) << "allocation " << n;
            return false;
        },
        200);
    // Requires several refused runs, so that a sweep whose first run already succeeds does not
    // pass unnoticed.
    EXPECT_GE(refused, 3u);
}

}  // namespace
