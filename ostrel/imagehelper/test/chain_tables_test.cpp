// The tables and the parameter arithmetic of the scan post-processing chain: table selection,
// tone curves (entries read off the curves' rows by hand), kernels, steps, the brightness and
// contrast curve, the edge-erase layout and the rotation angle.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chain_tables.h"
#include "imageprocessing_chain.h"
#include "ostrel_scanparams.h"

namespace {

using namespace ostrel;
using ostrel_test::marginParams;

TEST(ChainTables, ResolutionClassesSplitAt240_360_500_601)
{
    const std::uint32_t cases[][2] = {{0, 0},   {239, 0},  {240, 1},        {359, 1},
                                      {360, 2}, {499, 2},  {500, 3},        {600, 3},
                                      {601, 4}, {9600, 4}, {0xFFFFFFFFu, 4}};
    for (const auto& c : cases) {
        CImageProcessor wrapper;
        selectChainTables(wrapper, c[0], 24, 0);
        EXPECT_EQ(wrapper.resolutionClass, c[1]) << c[0] << " dpi";
    }
}

TEST(ChainTables, TableTypeFollowsTheDestinationDepth)
{
    struct Case {
        std::uint32_t bits;
        std::int32_t errorDiffusion;
        std::uint32_t type;
    };
    for (const Case c : {Case{1, 0, 0}, Case{1, 1, 1}, Case{1, -7, 1}, Case{8, 0, 4}, Case{8, 1, 4},
                         Case{24, 0, 5}, Case{16, 0, 5}, Case{48, 1, 5}, Case{0, 0, 5}}) {
        CImageProcessor wrapper;
        selectChainTables(wrapper, 300, c.bits, c.errorDiffusion);
        EXPECT_EQ(wrapper.tableType, c.type) << c.bits << " bits, diffusion " << c.errorDiffusion;
    }
}

// A wrapper with the given selectors.
struct ofType : CImageProcessor {
    explicit ofType(std::uint32_t type, std::uint32_t cls = 0)
    {
        tableType = type;
        resolutionClass = cls;
    }
};

struct CurvePoint {
    std::size_t entry;
    unsigned char value;
};

void expectCurve(const unsigned char* block, const std::vector<CurvePoint>& points,
                 const std::string& what)
{
    for (const CurvePoint& p : points)
        EXPECT_EQ(block[p.entry], p.value) << what << " entry " << p.entry;
    for (std::size_t i = 1; i < TONE_BLOCK; ++i)
        EXPECT_LE(block[i - 1], block[i]) << what << " falls at " << i;
}

TEST(ChainTables, ToneCurvesByTypeAndSet)
{
    const std::vector<CurvePoint> a = {{0, 0x00},   {1, 0x01},   {31, 0x14}, {32, 0x14},
                                       {128, 0x4f}, {160, 0x77}, {255, 0xff}};
    const std::vector<CurvePoint> b = {{0, 0x00},   {2, 0x02},   {31, 0x19}, {32, 0x1a},
                                       {128, 0x61}, {224, 0xe2}, {255, 0xff}};
    const std::vector<CurvePoint> c = {{0, 0x00},   {31, 0x15},  {32, 0x16},
                                       {128, 0x74}, {192, 0xcd}, {255, 0xff}};
    const std::vector<CurvePoint> d = {{0, 0x00},   {31, 0x1e},  {32, 0x1f},
                                       {128, 0x80}, {160, 0xa2}, {255, 0xff}};
    std::vector<CurvePoint> identity;
    for (std::size_t i = 0; i < TONE_BLOCK; ++i)
        identity.push_back({i, static_cast<unsigned char>(i)});
    for (std::int32_t set : {0, 1}) {
        for (std::uint32_t cls = 0; cls < CHAIN_CLASSES; ++cls) {
            const std::string at = " set " + std::to_string(set) + " class " + std::to_string(cls);
            for (std::uint32_t block = 0; block < TONE_BLOCKS; ++block) {
                const std::size_t off = block * TONE_BLOCK;
                const std::string where = at + " block " + std::to_string(block);
                expectCurve(toneTableFor(ofType(0, cls), set) + off, identity, "type 0" + where);
                expectCurve(toneTableFor(ofType(1, cls), set) + off, a, "type 1" + where);
                expectCurve(toneTableFor(ofType(4, cls), set) + off, b, "type 4" + where);
                expectCurve(toneTableFor(ofType(5, cls), set) + off,
                            block != 0 ? identity
                            : set == 0 ? c
                                       : d,
                            "type 5" + where);
            }
        }
    }
}

TEST(ChainTables, KernelsBySourceClassAreSymmetric)
{
    const double centres[] = {0.91517, 0.91517, 2.12958, 2.12958, 3.07584};
    const double corners[] = {-0.00214, -0.00214, -0.00775, -0.00775, -0.01656};
    for (std::uint32_t type : {0u, 1u, 4u, 5u}) {
        for (std::uint32_t cls = 0; cls < CHAIN_CLASSES; ++cls) {
            const double* k = kernelFor(ofType(type, cls));
            EXPECT_EQ(k[12], centres[cls]) << "class " << cls;
            EXPECT_EQ(k[0], corners[cls]) << "class " << cls;
            for (std::size_t r = 0; r < KERNEL_SIZE; ++r) {
                for (std::size_t col = 0; col < KERNEL_SIZE; ++col) {
                    const double v = k[r * KERNEL_SIZE + col];
                    EXPECT_EQ(v, k[col * KERNEL_SIZE + r]) << r << ", " << col;
                    EXPECT_EQ(v, k[(4 - r) * KERNEL_SIZE + col]) << r << ", " << col;
                    EXPECT_EQ(v, k[r * KERNEL_SIZE + 4 - col]) << r << ", " << col;
                }
            }
        }
    }
    EXPECT_EQ(kernelFor(ofType(5, 2))[7], 0.01965);
    EXPECT_EQ(kernelFor(ofType(5, 4))[6], -0.12566);
    EXPECT_EQ(kernelFor(ofType(5, 0))[1], -0.07439);
}

TEST(ChainTables, StepsByIndex)
{
    const std::int16_t contrast[] = {-90, -72, -54, -36, -18, 0, 20, 40, 60, 80, 100};
    const std::int16_t brightness[] = {-100, -80, -60, -40, -20, 0, 20, 40, 60, 80, 100};
    const std::uint8_t threshold[] = {200, 180, 160, 140, 130, 120, 110, 100, 80, 60, 40};
    for (std::uint32_t type : {0u, 1u, 4u, 5u}) {
        for (std::uint32_t cls = 0; cls < CHAIN_CLASSES; ++cls) {
            const ofType w(type, cls);
            for (std::int32_t i = -5; i <= 5; ++i) {
                EXPECT_EQ(contrastStepFor(w, i), contrast[i + 5]) << i;
                EXPECT_EQ(brightnessStepFor(w, i), brightness[i + 5]) << i;
                EXPECT_EQ(thresholdStepFor(w, i), threshold[i + 5]) << i;
            }
        }
    }
    EXPECT_EQ(thresholdStepFor(ofType(0), 0), 120);
}

TEST(ChainTables, IndexesOutsideTheStepsTakeTheNearerEnd)
{
    const ofType w(4, 2);
    for (std::int32_t i : {6, 11, 1000, 0x7FFFFFFF}) {
        EXPECT_EQ(contrastStepFor(w, i), 100) << i;
        EXPECT_EQ(brightnessStepFor(w, i), 100) << i;
        EXPECT_EQ(thresholdStepFor(w, i), 40) << i;
    }
    for (std::int32_t i : {-6, -1000, -0x7FFFFFFF - 1}) {
        EXPECT_EQ(contrastStepFor(w, i), -90) << i;
        EXPECT_EQ(brightnessStepFor(w, i), -100) << i;
        EXPECT_EQ(thresholdStepFor(w, i), 200) << i;
    }
}

std::vector<unsigned char> curve(std::int16_t c, std::int16_t b)
{
    std::vector<unsigned char> table(BRIGHTNESS_CONTRAST_TABLE, 0xA5);
    brightnessContrastTable(c, b, table.data());
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(table[256 + i], table[i]) << "block 1 entry " << i;
        EXPECT_EQ(table[512 + i], table[i]) << "block 2 entry " << i;
        if (i > 0)
            EXPECT_LE(table[i - 1], table[i]) << "falls at " << i;
    }
    return table;
}

TEST(BrightnessContrast, LowestContrastIsAFlatRamp)
{
    // e = tan 4.5 degrees, about 0.0787: 165.37 + 0.0787 i.
    const auto t = curve(-90, 0);
    EXPECT_EQ(t[0], 165);
    EXPECT_EQ(t[255], 185);
    EXPECT_EQ(t[128], 175);
}

TEST(BrightnessContrast, HighestContrastIsAStepAtTheMiddleLessTheBrightness)
{
    for (std::int16_t b : {0, 20, -40}) {
        const auto t = curve(100, b);
        const int edge = 180 - b;  // entries below 179.5 - B are 0
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(t[static_cast<std::size_t>(i)], i < edge ? 0 : 255)
                << "B " << b << " entry " << i;
    }
}

TEST(BrightnessContrast, NegativeContrastAddsTheBrightnessAfterTheSlope)
{
    // C = -18: a = -8.1, e = tan 36.9 degrees = 0.75082..., h = 44.727...
    const auto flat = curve(-18, 0);
    const auto bright = curve(-18, 40);
    EXPECT_EQ(flat[0], 44);
    EXPECT_EQ(bright[0], 84);
    EXPECT_EQ(flat[255], 236);
    EXPECT_EQ(bright[255], 255);
}

TEST(EdgeErase, MarginsInPixelsAreTruncated)
{
    EXPECT_EQ(marginPixels(10, 300), 118);  // 118.11
    EXPECT_EQ(marginPixels(-10, 300), -118);
    EXPECT_EQ(marginPixels(1, 254), 10);
    EXPECT_EQ(marginPixels(0, 600), 0);
    EXPECT_FALSE(hasEdgeErase(marginParams(0, 0, 0, 0, 0)));
    EXPECT_TRUE(hasEdgeErase(marginParams(0, 0, 0, 0, 1)));
    EXPECT_TRUE(hasEdgeErase(marginParams(-1, 0, 0, 0, 0)));
}

TEST(EdgeErase, MarginsInPixelsSaturateAtTheInt32Range)
{
    EXPECT_EQ(marginPixels(60000000, 1000), 2147483647);  // 2362204724.4
    EXPECT_EQ(marginPixels(-60000000, 1000), -2147483647 - 1);
    EXPECT_EQ(marginPixels(2147483647, 2147483647), 2147483647);
    EXPECT_EQ(marginPixels(54563, 1000), 2148149);
    EXPECT_EQ(marginPixels(2147483, 25), 2113664);  // 2113664.37
}

// The kept rows, written from what the margins cover: [T, H - B) without the centre band
// [(H - M) / 2, (H + M) / 2), for layouts that keep anything.
std::vector<bool> keptRows(const EdgeEraseLayout& l, std::uint32_t height)
{
    std::vector<bool> kept(height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const bool first = y >= std::uint32_t(l.top) && y < l.top + l.firstHeight;
        const bool second = y >= std::uint32_t(l.secondTop) && y < l.secondTop + l.secondHeight;
        kept[y] = first || second;
    }
    return kept;
}

std::vector<bool> uncovered(std::int64_t t, std::int64_t b, std::int64_t m, std::int64_t h)
{
    std::vector<bool> kept(static_cast<std::size_t>(h));
    for (std::int64_t y = 0; y < h; ++y)
        kept[y] = y >= t && y < h - b && !(y >= (h - m) / 2 && y < (h + m) / 2);
    return kept;
}

TEST(EdgeErase, TwoBoxesAroundACentreBand)
{
    // 1 mm = 10 pixels at 254 dpi.
    const EdgeEraseLayout a = edgeEraseLayout(marginParams(1, 2, 3, 4, 0), 100, 200);
    EXPECT_EQ(a.left, 10);
    EXPECT_EQ(a.top, 20);
    EXPECT_EQ(a.boxWidth, 60u);
    EXPECT_EQ(a.firstHeight, 80u);
    EXPECT_EQ(a.secondTop, 100);
    EXPECT_EQ(a.secondHeight, 60u);
    EXPECT_EQ(keptRows(a, 200), uncovered(20, 40, 0, 200));
    // T = B: the boxes are M rows apart and B rows from the bottom, both of one height.
    const EdgeEraseLayout b = edgeEraseLayout(marginParams(0, 2, 0, 2, 2), 100, 200);
    EXPECT_EQ(b.boxWidth, 100u);
    EXPECT_EQ(b.firstHeight, 70u);
    EXPECT_EQ(b.secondTop, 110);
    EXPECT_EQ(b.secondHeight, 70u);
    EXPECT_EQ(keptRows(b, 200), uncovered(20, 20, 20, 200));
}

// Every row no margin covers stays: unequal top and bottom margins, an odd H - M, a top margin
// that reaches past the centre band.
TEST(EdgeErase, TheBoxesKeepEveryRowNoMarginCovers)
{
    struct Case {
        std::int32_t t, b, m;  // millimetres
        std::uint32_t h;
    };
    for (const Case c : {Case{0, 100, 0, 1000}, Case{0, 0, 0, 31}, Case{3, 0, 2, 31},
                         Case{90, 0, 0, 100}, Case{0, 90, 0, 100}, Case{40, 1, 7, 50},
                         Case{1, 1, 0, 4}, Case{0, 0, 1, 3}, Case{0, 2, 1, 5}}) {
        // 1 mm is 10 pixels: the page is ten times as tall as the case says.
        const EdgeEraseLayout l = edgeEraseLayout(marginParams(0, c.t, 0, c.b, c.m), 20, c.h * 10);
        EXPECT_EQ(keptRows(l, c.h * 10), uncovered(c.t * 10, c.b * 10, c.m * 10, c.h * 10))
            << c.t << " " << c.b << " " << c.m << " " << c.h;
    }
    // In pixels as the issue describes it: T = 0, B = 100 on 1000 rows keeps rows 450 to 499.
    const EdgeEraseLayout l = edgeEraseLayout(marginParams(0, 0, 0, 10, 0), 20, 1000);
    EXPECT_EQ(l.firstHeight, 500u);
    EXPECT_EQ(l.secondTop, 500);
    EXPECT_EQ(l.secondHeight, 400u);
    // Only a left margin on 31 rows keeps row 30.
    const EdgeEraseLayout odd = edgeEraseLayout(marginParams(1, 0, 0, 0, 0), 20, 31);
    EXPECT_EQ(keptRows(odd, 31), std::vector<bool>(31, true));
}

TEST(EdgeErase, MarginsThatMeetKeepAColumnOrNothing)
{
    // Left plus right at least the width: one column at W / 2.
    const EdgeEraseLayout across = edgeEraseLayout(marginParams(6, 0, 5, 0, 0), 100, 200);
    EXPECT_EQ(across.left, 50);
    EXPECT_EQ(across.right, 50);
    EXPECT_EQ(across.boxWidth, 1u);
    // Top, bottom and centre at least the height: nothing kept.
    const EdgeEraseLayout down = edgeEraseLayout(marginParams(0, 10, 0, 5, 5), 100, 200);
    EXPECT_EQ(down.top, 100);
    EXPECT_EQ(down.bottom, 100);
    EXPECT_EQ(down.centre, 0);
    EXPECT_EQ(keptRows(down, 200), std::vector<bool>(200, false));
    // One row left between the margins gives a box height of 0: nothing kept either.
    const EdgeEraseLayout one = edgeEraseLayout(marginParams(0, 1, 0, 1, 0), 100, 21);
    EXPECT_EQ(keptRows(one, 21), std::vector<bool>(21, false));
    // A negative margin alone counts as very large.
    const EdgeEraseLayout negative = edgeEraseLayout(marginParams(-1, 0, 0, 0, 0), 100, 200);
    EXPECT_EQ(negative.left, 50);
    EXPECT_EQ(negative.boxWidth, 1u);
    const EdgeEraseLayout below = edgeEraseLayout(marginParams(0, 0, 0, 0, -1), 100, 200);
    EXPECT_EQ(keptRows(below, 200), std::vector<bool>(200, false));
}

// Layouts worked out by hand from the margins in pixels (1 mm is 10 pixels at 254 dpi, 5 at
// 127): the two boxes from (L, T) and (L, second top).
TEST(EdgeErase, HandWorkedLayouts)
{
    struct Case {
        const char* name;
        std::int32_t l, t, r, b, m, dpi;  // margins in millimetres
        std::uint32_t w, h;
        std::int32_t left, right, top, bottom, centre;
        std::uint32_t boxWidth, firstHeight;
        std::int32_t secondTop;
        std::uint32_t secondHeight;
    };
    const Case cases[] = {
        // L + R = 100 = W: they meet at W / 2, one column kept; the rows are [0, 100) and
        // [100, 200).
        {"left and right make the width", 6, 0, 4, 0, 0, 254, 100, 200, 50, 50, 0, 0, 0, 1, 100,
         100, 100},
        // L + R = 100 < W = 101: the margins stay, W - (L + R) = 1 column at 60.
        {"left and right one short of the width", 6, 0, 4, 0, 0, 254, 101, 200, 60, 40, 0, 0, 0, 1,
         100, 100, 100},
        // H = 201, M = 10: band [(201 - 10) / 2, (201 + 10) / 2) = [95, 105); the second box
        // runs from 105 to the bottom, 96 rows.
        {"odd height and centre", 0, 0, 0, 0, 1, 254, 20, 201, 0, 0, 0, 0, 10, 20, 95, 105, 96},
        // H = 201, T = 10, M = 5: band [98, 103); first box [10, 98), second [103, 201).
        {"odd height, odd centre and a top margin", 0, 2, 0, 0, 1, 127, 20, 201, 0, 0, 10, 0, 5, 20,
         88, 103, 98},
    };
    for (const Case& c : cases) {
        const EdgeEraseLayout l =
            edgeEraseLayout(marginParams(c.l, c.t, c.r, c.b, c.m, c.dpi), c.w, c.h);
        EXPECT_EQ(l.left, c.left) << c.name;
        EXPECT_EQ(l.right, c.right) << c.name;
        EXPECT_EQ(l.top, c.top) << c.name;
        EXPECT_EQ(l.bottom, c.bottom) << c.name;
        EXPECT_EQ(l.centre, c.centre) << c.name;
        EXPECT_EQ(l.boxWidth, c.boxWidth) << c.name;
        EXPECT_EQ(l.firstHeight, c.firstHeight) << c.name;
        EXPECT_EQ(l.secondTop, c.secondTop) << c.name;
        EXPECT_EQ(l.secondHeight, c.secondHeight) << c.name;
        EXPECT_EQ(keptRows(l, c.h), uncovered(c.t * c.dpi * 10 / 254, c.b * c.dpi * 10 / 254,
                                              c.m * c.dpi * 10 / 254, c.h))
            << c.name;
    }
}

// Sums that 32 bits would wrap reach past the page.
TEST(EdgeErase, MarginSumsDoNotWrap)
{
    // 60000000 mm at 1000 dpi each way: saturated, the sum reaches past 10 rows.
    const EdgeEraseLayout mm =
        edgeEraseLayout(marginParams(0, 60000000, 0, 60000000, 0, 1000), 20, 10);
    EXPECT_EQ(mm.top, 5);
    EXPECT_EQ(keptRows(mm, 10), std::vector<bool>(10, false));
    // 2147483070 + 2147483070 + 7870 pixels wrap to 6714 in 32 bits.
    const EdgeEraseLayout wide =
        edgeEraseLayout(marginParams(0, 214748307, 0, 214748307, 787), 20, 10000);
    EXPECT_EQ(wide.top, 5000);
    EXPECT_EQ(wide.centre, 0);
    EXPECT_EQ(keptRows(wide, 10000), std::vector<bool>(10000, false));
}

TEST(ChainRotation, NinetyAndTwoSeventySwapWithoutMirror)
{
    EXPECT_EQ(rotationAngle(90, 0), 270);
    EXPECT_EQ(rotationAngle(270, 0), 90);
    EXPECT_EQ(rotationAngle(180, 0), 180);
    EXPECT_EQ(rotationAngle(90, 1), 90);
    EXPECT_EQ(rotationAngle(270, 5), 270);
    EXPECT_EQ(rotationAngle(0, 0), 0);
}

}  // namespace
