// Deskew measurement: rectangles drawn from exact geometry at known angles, upright ones that fill
// or nearly fill their region, degenerate masks, the refusals, the option's resolution scaling
// and an allocation-failure sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk_calculatedeskewinfo.h"
#include "zelk_failuresweep.h"
#include "zelk_header.h"
#include "zelk_readmemory.h"
#include "zelk_status.h"
#include "zelk_testengines.h"

namespace {

using zelk::Rank;
using zelk::ZELK_DeskewInfo;
using zelk::ZELK_Status;

struct Mask {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<unsigned char> bytes;  // 0 or 255, one byte per pixel
    const zelk::ZELK_ColorType* color = zelk::ZELK_ColorType_gray_reverse::instance();
    std::uint16_t bits = 8;

    void set(std::uint32_t x, std::uint32_t y) { bytes[std::size_t{y} * width + x] = 255; }
};

Mask blank(std::uint32_t width, std::uint32_t height)
{
    return {width, height, std::vector<unsigned char>(std::size_t{width} * height, 0)};
}

struct Measured {
    bool built = false;
    ZELK_DeskewInfo info;
    Rank rank = Rank::unreliable;
    std::uint32_t status = 0;
    std::string function;
    std::string file;
    std::int32_t line = 0;
    std::size_t leaked = 0;
};

struct Call {
    bool null_input = false;
    bool null_rank = false;
    std::uint32_t dpi = 75;
};

Measured measure(const Mask& mask, const std::int32_t region[4], std::size_t fail_at = 0,
                 Call call = {})
{
    Measured got;
    got.info = {-7, -7, -7, -7, -7, -7};
    zelk_test::AllocationLedger ledger;
    {
        zelk_test::BlockManager manager(ledger);
        ledger.restart();
        ledger.fail_at(fail_at);
        zelk::ZELK_Header header(&manager);
        zelk_test::set_header(header, mask.width, mask.height, 1, mask.bits);
        header.color_type(mask.color);
        zelk::ZELK_Engine* source = zelk::ZELK_ReadMemory(&manager).engine(
            &header, mask.bytes.data(), static_cast<std::uint32_t>(mask.bytes.size()));
        const zelk::ZELK_CalculateDeskewInfoOption option(call.dpi);
        zelk::ZELK_Engine* engine = zelk::ZELK_CalculateDeskewInfo(&manager).engine(
            call.null_input ? nullptr : source, region, &got.info,
            call.null_rank ? nullptr : &got.rank, &option);
        got.built = engine != nullptr;
        if (engine != nullptr)
            while (engine->execute()) {
            }
        const ZELK_Status& status = manager.status();
        got.status = status.code();
        got.function = status.function();
        got.file = status.file();
        got.line = status.line();
        ZELK_Status scratch(&manager);
        manager.finish(scratch);
    }
    got.leaked = ledger.live_count();
    return got;
}

std::string text(const ZELK_DeskewInfo& d)
{
    return "(" + std::to_string(d.x) + ", " + std::to_string(d.y) + ", " + std::to_string(d.width) +
           ", " + std::to_string(d.height) + ", " + std::to_string(d.top_offset) + ", " +
           std::to_string(d.left_offset) + ")";
}

void expect_info(const Measured& got, const ZELK_DeskewInfo& want, Rank rank, const char* what)
{
    EXPECT_EQ(got.status, ZELK_Status::SUCCESS) << what << ": " << got.function;
    EXPECT_EQ(text(got.info), text(want)) << what;
    EXPECT_EQ(got.rank, rank) << what;
    EXPECT_EQ(got.leaked, 0u) << what;
}

TEST(CalculateDeskewInfo, UprightObjectFillingItsRegionHasNoSkew)
{
    const Mask mask{40, 30, std::vector<unsigned char>(1200, 255)};
    const std::int32_t region[4] = {5, 7, 40, 30};
    expect_info(measure(mask, region), {5, 7, 40, 30, 0, 30}, Rank::reliable, "filled 40 x 30");
}

TEST(CalculateDeskewInfo, UprightObjectInsetFromItsRegionEdges)
{
    // Two pixels of background on every side: all sides flush, the mean distances place the box.
    Mask mask = blank(40, 30);
    for (std::uint32_t y = 2; y < 28; ++y)
        for (std::uint32_t x = 2; x < 38; ++x)
            mask.set(x, y);
    const std::int32_t region[4] = {5, 7, 40, 30};
    expect_info(measure(mask, region), {7, 9, 36, 26, 0, 26}, Rank::reliable, "inset by 2");
}

// A side is flush only when more positions than it needs lie in its edge band. On a filled
// 100 x 100 mask (band 3 + 2 x 5 = 13 rows, need trunc(90 x 0.9) = 81) a notch 13 rows deep in
// the middle of the top and the bottom takes columns out of both bands: 18 columns leave 82
// positions, all four sides are flush and the region is the reliable answer; 19 leave exactly
// 81, so only the left and right sides are flush and the sides are traced instead.
TEST(CalculateDeskewInfo, ASideIsFlushOnlyAboveItsNeededPositions)
{
    const auto notched = [](std::uint32_t columns) {
        Mask mask{100, 100, std::vector<unsigned char>(10000, 255)};
        for (std::uint32_t x = 40; x < 40 + columns; ++x)
            for (std::uint32_t d = 0; d < 13; ++d) {
                mask.bytes[std::size_t{d} * 100 + x] = 0;
                mask.bytes[std::size_t{99 - d} * 100 + x] = 0;
            }
        return mask;
    };
    const std::int32_t region[4] = {0, 0, 100, 100};
    expect_info(measure(notched(18), region), {0, 0, 100, 100, 0, 100}, Rank::reliable,
                "82 positions in each band");
    // Traced, the notched sides give no line that the others agree with: unreliable.
    const Measured exact = measure(notched(19), region);
    EXPECT_EQ(exact.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(exact.rank, Rank::unreliable) << "81 positions in each band";
}

TEST(CalculateDeskewInfo, TornBottomSideIsLeftOut)
{
    // Every odd column ends six lines early: the bottom profile jumps at every step, so no line
    // fits it; its three pairs disagree, it is left out and the rank stays reliable. The top
    // side alone gives the width; with the top corner at the box's right edge the offsets
    // become (width - 1, 1).
    const std::uint32_t w = 41, h = 30;
    Mask mask = blank(w, h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            if (x % 2 == 0 || y < h - 6)
                mask.set(x, y);
    const std::int32_t region[4] = {3, 4, 41, 30};
    expect_info(measure(mask, region), {3, 4, 41, 30, 40, 1}, Rank::reliable, "torn bottom");
}

TEST(CalculateDeskewInfo, DegenerateMasksAnswerTheRegionUnreliably)
{
    struct Case {
        const char* name;
        Mask mask;
    };
    std::vector<Case> cases;
    cases.push_back({"empty 30 x 20", blank(30, 20)});
    cases.push_back({"one pixel", {1, 1, {255}}});
    cases.push_back({"one empty pixel", {1, 1, {0}}});
    Mask line = blank(30, 10);
    for (std::uint32_t x = 0; x < 30; ++x)
        line.set(x, 4);
    cases.push_back({"one horizontal line", line});
    Mask column = blank(12, 25);
    for (std::uint32_t y = 0; y < 25; ++y)
        column.set(7, y);
    cases.push_back({"one vertical line", column});
    Mask dot = blank(30, 20);
    dot.set(14, 9);
    cases.push_back({"one pixel inside", dot});
    cases.push_back({"one line mask", {9, 1, std::vector<unsigned char>(9, 255)}});
    for (const Case& c : cases) {
        const std::int32_t region[4] = {11, 13, static_cast<std::int32_t>(c.mask.width),
                                        static_cast<std::int32_t>(c.mask.height)};
        expect_info(measure(c.mask, region), {11, 13, region[2], region[3], 0, region[3]},
                    Rank::unreliable, c.name);
    }
}

// A rectangle of w x h pixels turned by degrees (clockwise, y down) about its centre, drawn by
// pixel centres, and the mask of its tight bounding box.
struct Drawn {
    Mask mask;
    double top_corner = 0.0;   // top-most corner, from the box's left edge
    double left_corner = 0.0;  // left-most corner, from the box's top edge
};

Drawn draw_rotated(double w, double h, double degrees)
{
    const double pi = 3.14159265358979323846;
    const double c = std::cos(degrees * pi / 180.0), s = std::sin(degrees * pi / 180.0);
    const double bw = w * std::fabs(c) + h * std::fabs(s), bh = w * std::fabs(s) + h * std::fabs(c);
    const auto W = static_cast<std::uint32_t>(std::ceil(bw)) + 2;
    const auto H = static_cast<std::uint32_t>(std::ceil(bh)) + 2;
    const double cx = W / 2.0, cy = H / 2.0;
    std::vector<unsigned char> all(std::size_t{W} * H, 0);
    std::uint32_t x0 = W, y0 = H, x1 = 0, y1 = 0;
    for (std::uint32_t y = 0; y < H; ++y)
        for (std::uint32_t x = 0; x < W; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double u = dx * c + dy * s, v = -dx * s + dy * c;
            if (std::fabs(u) <= w / 2 && std::fabs(v) <= h / 2) {
                all[std::size_t{y} * W + x] = 255;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x),
                y1 = std::max(y1, y);
            }
        }
    Drawn drawn;
    drawn.mask = blank(x1 - x0 + 1, y1 - y0 + 1);
    for (std::uint32_t y = y0; y <= y1; ++y)
        for (std::uint32_t x = x0; x <= x1; ++x)
            if (all[std::size_t{y} * W + x] != 0)
                drawn.mask.set(x - x0, y - y0);
    // Corners of the exact rectangle; the top-most and left-most ones touch the box.
    double px[4], py[4];
    const double us[4] = {-w / 2, w / 2, w / 2, -w / 2}, vs[4] = {-h / 2, -h / 2, h / 2, h / 2};
    for (int i = 0; i < 4; ++i) {
        px[i] = cx + us[i] * c - vs[i] * s;
        py[i] = cy + us[i] * s + vs[i] * c;
    }
    const int top = static_cast<int>(std::min_element(py, py + 4) - py);
    const int left = static_cast<int>(std::min_element(px, px + 4) - px);
    drawn.top_corner = px[top] - *std::min_element(px, px + 4);
    drawn.left_corner = py[left] - *std::min_element(py, py + 4);
    return drawn;
}

class RotatedRectangle : public ::testing::TestWithParam<double> {};

TEST_P(RotatedRectangle, CornerOffsetsAndBoxFollowTheAngle)
{
    const double degrees = GetParam();
    const Drawn drawn = draw_rotated(150.0, 90.0, degrees);
    const auto W = static_cast<std::int32_t>(drawn.mask.width);
    const auto H = static_cast<std::int32_t>(drawn.mask.height);
    const std::int32_t region[4] = {21, 17, W, H};
    const Measured got = measure(drawn.mask, region);
    const std::string what = "150 x 90 turned by " + std::to_string(degrees) + " degrees, mask " +
                             std::to_string(W) + " x " + std::to_string(H) + ", got " +
                             text(got.info);
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << what;
    EXPECT_EQ(got.rank, Rank::reliable) << what;
    // Pixel centres put every edge within about a pixel of the exact one.
    const double tolerance = 3.0;
    EXPECT_NEAR(got.info.width, W, tolerance) << what;
    EXPECT_NEAR(got.info.height, H, tolerance) << what;
    EXPECT_NEAR(got.info.x, 21 + (W - got.info.width) / 2, tolerance) << what;
    EXPECT_NEAR(got.info.y, 17 + (H - got.info.height) / 2, tolerance) << what;
    EXPECT_NEAR(got.info.top_offset, drawn.top_corner, tolerance) << what;
    EXPECT_NEAR(got.info.left_offset, drawn.left_corner, tolerance) << what;
    EXPECT_EQ(got.leaked, 0u) << what;
}

INSTANTIATE_TEST_SUITE_P(Angles, RotatedRectangle,
                         ::testing::Values(7.5, 12.0, 20.0, 30.0, 40.0, -7.5, -12.0, -20.0, -30.0,
                                           -40.0));

TEST(CalculateDeskewInfo, FrontEndRefusals)
{
    const Mask mask{4, 4, std::vector<unsigned char>(16, 255)};
    const std::int32_t region[4] = {0, 0, 4, 4};
    for (const Call call : {Call{true, false}, Call{false, true}}) {
        const Measured got = measure(mask, region, 0, call);
        EXPECT_FALSE(got.built);
        EXPECT_EQ(got.status, ZELK_Status::ERROR_ARGUMENT);
        EXPECT_EQ(got.function, "ZELK_CalculateDeskewInfo::engine()");
        EXPECT_EQ(got.file, "zelk_calculatedeskewinfo");
        EXPECT_EQ(got.line, 64);
        EXPECT_EQ(got.leaked, 0u);
    }
}

TEST(CalculateDeskewInfo, MasksOtherThanEightBitReverseGreyAreRefused)
{
    std::vector<Mask> masks;
    masks.push_back(
        {4, 4, std::vector<unsigned char>(16, 255), zelk::ZELK_ColorType_gray::instance()});
    masks.push_back({4, 4, std::vector<unsigned char>(32, 255),
                     zelk::ZELK_ColorType_gray_reverse::instance(), 16});
    const std::int32_t region[4] = {0, 0, 4, 4};
    for (const Mask& mask : masks) {
        const Measured got = measure(mask, region);
        EXPECT_FALSE(got.built) << mask.bits;
        EXPECT_EQ(got.status, ZELK_Status::ERROR_UNSUPPORTED) << mask.bits;
        EXPECT_EQ(got.function, "ZELK_CalculateDeskewInfoEngine::initiate()");
        EXPECT_EQ(got.file, "zelk_calculatedeskewinfoengine");
        EXPECT_EQ(got.line, 234);
        EXPECT_EQ(got.leaked, 0u);
    }
}

TEST(CalculateDeskewInfoOption, MarginAndJumpLimitScaleWithTheResolution)
{
    // max(dpi, 50) / 75 x 5 and x 3, rounded half away from zero, worked by hand.
    const std::uint32_t table[][3] = {{75, 5, 3},    {300, 20, 12}, {40, 3, 2}, {50, 3, 2},
                                      {0, 3, 2},     {100, 7, 4},   {90, 6, 4}, {150, 10, 6},
                                      {600, 40, 24}, {110, 7, 4}};
    for (const auto& row : table) {
        const zelk::ZELK_CalculateDeskewInfoOption option(row[0]);
        EXPECT_EQ(option.dpi, row[0]);
        EXPECT_EQ(option.margin, row[1]) << row[0] << " dpi";
        EXPECT_EQ(option.jump_limit, row[2]) << row[0] << " dpi";
        EXPECT_EQ(option.ratio, 0.035) << row[0] << " dpi";
        EXPECT_EQ(option.flush_fraction, 0.9) << row[0] << " dpi";
        EXPECT_EQ(option.length_tolerance, 0.02) << row[0] << " dpi";
    }
}

TEST(CalculateDeskewInfo, EveryFailingAllocationFailsCleanly)
{
    const Drawn drawn = draw_rotated(30.0, 20.0, 10.0);
    const std::int32_t region[4] = {2, 3, static_cast<std::int32_t>(drawn.mask.width),
                                    static_cast<std::int32_t>(drawn.mask.height)};
    const Measured whole = measure(drawn.mask, region);
    ASSERT_EQ(whole.status, ZELK_Status::SUCCESS);
    zelk_test::sweep_failing_allocations(
        [&](std::size_t fail_at) {
            const Measured got = measure(drawn.mask, region, fail_at);
            EXPECT_EQ(got.leaked, 0u) << "failing allocation " << fail_at;
            if (got.status == ZELK_Status::SUCCESS) {
                EXPECT_EQ(text(got.info), text(whole.info)) << "failing allocation " << fail_at;
                return true;
            }
            EXPECT_EQ(got.status, ZELK_Status::ERROR_MEMORY) << "failing allocation " << fail_at;
            return false;
        },
        100);
}

}  // namespace
