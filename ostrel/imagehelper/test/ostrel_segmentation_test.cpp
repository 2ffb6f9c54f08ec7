// Segmentation from call to result through the loaded library, on synthetic 75 dpi preview
// scans: objects of photo-like content on a light platen, upright and turned a few degrees both
// ways, apart, near and at the page edge, nested and with overlapping boxes, and an empty
// platen. The count is exact, every region gives its object's turn, and its box and offsets
// lie within a few pixels of the drawn truth (short of it by more at small angles:
// zelk_previewscan.h); each result array goes back through
// CoTaskMemFree and no task memory is left.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ostrel_library.h"
#include "platform_taskmemory.h"
#include "zelk_previewscan.h"

namespace {

using zelk_test::ObjectTruth;
using zelk_test::PreviewScan;
using zelk_test::ScanObject;

struct Found {
    std::int32_t result = 0;
    std::int32_t count = -1;
    bool null_regions = false;
    std::vector<ScanRegion> regions;
};

std::vector<ObjectTruth> boxesOf(const std::vector<ScanRegion>& regions)
{
    std::vector<ObjectTruth> boxes;
    for (const ScanRegion& r : regions)
        boxes.push_back({int(r.x), int(r.y), int(r.width), int(r.height), int(r.topCornerOffset),
                         int(r.leftCornerOffset)});
    return boxes;
}

std::string describe(const std::vector<ScanRegion>& regions)
{
    return zelk_test::describe(boxesOf(regions));
}

class SegmentationExport : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        library = std::make_unique<ostrel_test::OstrelLibrary>(ostrel_LIBRARY_PATH);
    }
    static void TearDownTestSuite() { library.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(library->loaded()) << library->error();
        blocks = platform::live_task_blocks();
    }
    void TearDown() override
    {
        EXPECT_EQ(platform::live_task_blocks(), blocks) << "task memory left behind";
    }

    static Found segment(const PreviewScan& scan, std::int32_t bitsPerSample = 8,
                         std::int32_t resolution = 75)
    {
        const std::vector<unsigned char> rows = scan.rows();
        ScanImageParams params{};
        params.srcData = rows.data();
        params.srcBitsPerSample = bitsPerSample;
        params.srcSamplesPerPixel = scan.channels();
        params.srcWidth = static_cast<std::int32_t>(scan.width());
        params.srcHeight = static_cast<std::int32_t>(scan.height());
        params.srcResolution = resolution;
        Found out;
        ScanRegion marker{};
        ScanRegion* regions = &marker;
        out.result = library->segmentation(&params, &out.count, &regions);
        EXPECT_NE(regions, &marker) << "*regions is always written";
        if (regions == &marker)
            return out;
        out.null_regions = regions == nullptr;
        if (regions != nullptr && out.count > 0)
            out.regions.assign(regions, regions + out.count);
        CoTaskMemFree(regions);
        return out;
    }

    static std::unique_ptr<ostrel_test::OstrelLibrary> library;
    std::size_t blocks = 0;
};

std::unique_ptr<ostrel_test::OstrelLibrary> SegmentationExport::library;

struct Scene {
    const char* name;
    std::uint16_t channels;
    std::vector<ScanObject> objects;
    std::vector<std::size_t> found;  // the objects expected to be found, ascending
};

// A4 at 75 dpi is 620 x 877.
const Scene SCENES[] = {
    {"empty_platen", 3, {}, {}},
    {"one_upright", 3, {{250, 300, 300, 200, 0}}, {0}},
    {"one_turned_clockwise", 3, {{300, 320, 280, 190, 3}}, {0}},
    {"one_turned_anticlockwise", 1, {{300, 320, 280, 190, -4}}, {0}},
    {"one_grey", 1, {{300, 400, 240, 330, 2}}, {0}},
    {"two", 3, {{170, 200, 220, 160, 2, 1}, {420, 600, 250, 300, -3, 2}}, {0, 1}},
    {"several",
     3,
     {{150, 130, 200, 150, 0, 1},
      {450, 150, 200, 180, 4, 2},
      {160, 450, 180, 240, -3, 3},
      {450, 470, 230, 170, 5, 4},
      {310, 760, 300, 140, -2, 5}},
     {0, 1, 2, 3, 4}},
    {"near_the_left_and_top_edges", 1, {{118, 82, 220, 150, 0}}, {0}},
    {"near_the_right_and_bottom_edges", 3, {{490, 790, 240, 160, 0}}, {0}},
    {"a_photo_inside_a_larger_object",
     1,
     {{310, 400, 460, 520, 0, 1}, {310, 400, 180, 200, 0, 2}},
     {0}},
    {"overlapping_boxes", 3, {{190, 290, 260, 170, 8, 1}, {440, 480, 260, 170, 8, 2}}, {0, 1}},
};

class SegmentationScene : public SegmentationExport, public testing::WithParamInterface<Scene> {};

TEST_P(SegmentationScene, FindsEveryObjectWithItsBoxAndSkew)
{
    const Scene& c = GetParam();
    PreviewScan scan(620, 877, c.channels);
    for (const ScanObject& o : c.objects)
        scan.draw(o);
    const Found got = segment(scan);
    EXPECT_EQ(got.result, OSTREL_S_OK);
    EXPECT_EQ(got.count, static_cast<std::int32_t>(got.regions.size()));
    EXPECT_EQ(got.null_regions, c.found.empty());
    // Regions come in the order of their outlines' first pixels: each is matched with the
    // nearest drawn object, and each expected object is matched once.
    EXPECT_TRUE(zelk_test::finds_objects(boxesOf(got.regions), c.objects, c.found));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SegmentationScene, testing::ValuesIn(SCENES),
                         [](const testing::TestParamInfo<Scene>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SegmentationExport, AnObjectCutByThePageEdgeIsReportedWithoutSkew)
{
    PreviewScan scan(620, 877, 3);
    scan.draw({60, 300, 240, 180, 5});  // its left part lies off the platen
    const Found got = segment(scan);
    EXPECT_EQ(got.result, OSTREL_S_OK);
    ASSERT_EQ(got.count, 1) << describe(got.regions);
    const ScanRegion& r = got.regions[0];
    EXPECT_EQ(r.x, 0.0);
    EXPECT_EQ(r.topCornerOffset, 0.0);
    EXPECT_EQ(r.leftCornerOffset, r.height);
}

TEST_F(SegmentationExport, TheResolutionOfTheScanIsNotRead)
{
    PreviewScan scan(620, 877, 3);
    scan.draw({300, 320, 280, 190, 3});
    const Found at75 = segment(scan, 8, 75);
    const Found at300 = segment(scan, 8, 300);
    ASSERT_EQ(at75.count, 1);
    ASSERT_EQ(at300.count, 1);
    EXPECT_EQ(describe(at75.regions), describe(at300.regions));
}

TEST_F(SegmentationExport, ASourceOf32BitsPerPixelFails)
{
    PreviewScan scan(620, 877, 1);
    scan.draw({300, 320, 280, 190, 3});
    const Found got = segment(scan, 32);
    EXPECT_EQ(got.result, OSTREL_E_FAIL);
    EXPECT_EQ(got.count, 0);
    EXPECT_TRUE(got.null_regions);
}

TEST_F(SegmentationExport, WithoutTaskMemoryTheCallSucceedsWithNoRegions)
{
    PreviewScan scan(620, 877, 3);
    scan.draw({300, 320, 280, 190, 3});
    platform::fail_next_task_allocation();
    const Found got = segment(scan);
    EXPECT_EQ(got.result, OSTREL_S_OK);
    EXPECT_EQ(got.count, 0);
    EXPECT_TRUE(got.null_regions);
}

}  // namespace
