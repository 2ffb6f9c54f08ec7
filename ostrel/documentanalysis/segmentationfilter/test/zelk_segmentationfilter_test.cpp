// The segmentation filter through a pipeline: the option at several resolutions, the refusals,
// pages too small to analyse, blank pages, and synthetic preview scans with objects whose
// boxes and corner offsets are known (upright and turned both ways, nested, at the page edge),
// the page delivered unchanged, and an allocation-failure sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "zelk_autodestroyptr.h"
#include "zelk_bynarizebyextractobjectedge.h"
#include "zelk_calculatedeskewinfo.h"
#include "zelk_memory.h"
#include "zelk_previewscan.h"
#include "zelk_segmentationacceptance.h"
#include "zelk_segmentationfilter.h"
#include "zelk_segmentationfilteroption.h"
#include "zelk_testcase.h"
#include "zelk_testengines.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_SegmentationFilterOption;
using zelk::ZELK_SegmentationRegion;
using zelk::ZELK_Status;
using zelk_test::ObjectTruth;
using zelk_test::PreviewScan;
using zelk_test::ScanObject;

// ---- option -----------------------------------------------------------------------------------

struct OptionCase {
    const char* name;
    std::uint32_t dpi;
    // minimum is expected for both the width and the height.
    std::uint32_t minimum, left, top, right, bottom, inflate;
};

// The first row meets the unscaled defaults. 300 and 150 dpi scale by exactly 4 and 2, so no
// rounding is involved; the last two rows round in both directions, for instance 5 x 2/3 = 3.33 to
// 3 and 5 x 4/3 = 6.67 to 7 for the inflate distance.
const OptionCase OPTION_CASES[] = {
    {"dpi75", 75, 104, 3, 4, 3, 3, 5},
    {"dpi300", 300, 416, 12, 16, 12, 12, 20},
    {"dpi150", 150, 208, 6, 8, 6, 6, 10},
    // Below 50 dpi the values for 50 apply: 104 x 2/3 = 69.33, 3 x 2/3 = 2, 4 x 2/3 = 2.67.
    {"dpi40", 40, 69, 2, 3, 2, 2, 3},
    // 100 dpi: 138.67, 4, 5.33, 6.67.
    {"dpi100", 100, 139, 4, 5, 4, 4, 7},
};

class SegmentationOption : public testing::TestWithParam<OptionCase> {};

TEST_P(SegmentationOption, ScalesFromItsValuesFor75Dpi)
{
    const OptionCase& c = GetParam();
    // The ledger is declared outside the block so that it outlives the manager and can be read
    // after the manager has gone.
    zelk_test::AllocationLedger ledger;
    {
        zelk_test::BlockManager manager(ledger);
        auto* option = zelk::create<ZELK_SegmentationFilterOption>(&manager, c.dpi);
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->dpi, c.dpi);
        EXPECT_EQ(option->minimum_width, c.minimum);
        EXPECT_EQ(option->minimum_height, c.minimum);
        EXPECT_EQ(option->left_margin, c.left);
        EXPECT_EQ(option->top_margin, c.top);
        EXPECT_EQ(option->right_margin, c.right);
        EXPECT_EQ(option->bottom_margin, c.bottom);
        EXPECT_EQ(option->inflate_distance, c.inflate);
        // These two are assertions because the next lines read through the pointers.
        ASSERT_NE(option->edge_option, nullptr);
        ASSERT_NE(option->deskew_option, nullptr);
        EXPECT_EQ(option->edge_option->dpi, c.dpi);
        EXPECT_EQ(option->deskew_option->dpi, c.dpi);
        // Has to release the two sub-options along with the option, or the count after the block
        // would not be zero.
        option->destroy();
    }
    EXPECT_EQ(ledger.live_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentationOption, testing::ValuesIn(OPTION_CASES),
                         zelk_test::CaseName());

TEST(SegmentationOptionMemory, ASubOptionWithoutMemoryStaysNull)
{
    // Allocation 1 is the option itself, 2 its edge option and 3 its deskew option, in the order
    // the constructor makes them. Swapping the two in the constructor would swap the expectations
    // below.
    for (std::size_t fail : {2u, 3u}) {
        zelk_test::AllocationLedger ledger;
        {
            zelk_test::BlockManager manager(ledger);
            // Counting starts again here, so allocations made while the manager was built do not
            // shift the numbers.
            ledger.restart();
            ledger.fail_at(fail);
            auto* option = zelk::create<ZELK_SegmentationFilterOption>(&manager, 75u);
            // The option is still handed out when a sub-option fails; the failure shows in the
            // null pointer and in the manager's status.
            ASSERT_NE(option, nullptr);
            EXPECT_EQ(option->edge_option == nullptr, fail == 2);
            EXPECT_EQ(option->deskew_option == nullptr, fail == 3);
            EXPECT_EQ(manager.status().code(), ZELK_Status::ERROR_MEMORY);
            // Also covers the destructor with one null sub-option and one real one.
            option->destroy();
        }
        EXPECT_EQ(ledger.live_count(), 0u);
    }
}

// ---- the filter in a pipeline -----------------------------------------------------------------

struct Segmented {
    zelk_test::PipelineResult run;
    // Plain copies of the records, which can be looked at after the pipeline and its manager have
    // gone.
    std::vector<ZELK_SegmentationRegion> regions;
};

// Selects which argument of engine() is withheld or damaged; plain passes everything.
enum class Call { plain, null_regions, null_option, option_without_edges };

// Runs the filter at 75 dpi over the image and collects page and regions. fail_at is the number of
// the allocation that is to fail, 0 for none.
Segmented segment(const zelk_test::TestImage& image, std::size_t fail_at = 0,
                  Call call = Call::plain)
{
    Segmented out;
    out.run = zelk_test::run_pipeline(
        image,
        [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) -> zelk::ZELK_Engine* {
            // The option and the region list end when this builder returns, so the engine it
            // returns must not depend on either.
            zelk::ZELK_AutoDestroyPtr<ZELK_SegmentationFilterOption> option(
                zelk::create<ZELK_SegmentationFilterOption>(m, 75u));
            if (!option)
                return nullptr;
            // Takes the edge option away in the same steps as the option's own destructor. The
            // pointer must become null, or the destructor would release it a second time.
            if (call == Call::option_without_edges) {
                std::destroy_at(option->edge_option);
                m->deallocate(option->edge_option);
                option->edge_option = nullptr;
            }
            zelk::ZELK_Vector<zelk::ZELK_CropAndRotate::Param> regions(m);
            zelk::ZELK_Engine* page = zelk::ZELK_SegmentationFilter(m).engine(
                in, call == Call::null_regions ? nullptr : &regions,
                call == Call::null_option ? nullptr : option.get());
            // Copied even when the filter returned null, so a test can see records appended before
            // a failure.
            for (const auto& r : regions)
                out.regions.push_back(
                    {r.x0, r.y0, r.width(), r.height(), r.top_offset, r.left_offset});
            return page;
        },
        fail_at);
    return out;
}

zelk_test::TestImage image_of(const PreviewScan& scan)
{
    zelk_test::TestImage image{scan.width(), scan.height(), scan.channels(), 8, scan.pixels()};
    // The cast gives the conditional a common base pointer type; the two colour type classes would
    // not give one by themselves.
    image.color_type =
        scan.channels() == 3
            ? static_cast<const zelk::ZELK_ColorType*>(zelk::ZELK_ColorType_s_rgb::instance())
            : zelk::ZELK_ColorType_gray::instance();
    return image;
}

std::vector<ObjectTruth> boxes_of(const std::vector<ZELK_SegmentationRegion>& regions)
{
    std::vector<ObjectTruth> boxes;
    // The casts are needed because unsigned values in a braced list would be a narrowing
    // conversion to int.
    for (const ZELK_SegmentationRegion& r : regions)
        boxes.push_back(
            {int(r.x), int(r.y), int(r.width), int(r.height), r.top_offset, r.left_offset});
    return boxes;
}

std::string describe(const std::vector<ZELK_SegmentationRegion>& regions)
{
    return zelk_test::describe(boxes_of(regions));
}

// Each case departs from an acceptable call in one respect. The page of 120 x 120 is above the 110
// x 111 limit, so its size plays no part. 77 and 82 are the numbers engine() passes with its two
// reports and must change together with them.
TEST(SegmentationFilter, RefusesWhatItCannotAnalyse)
{
    const PreviewScan scan(120, 120, 1);
    zelk_test::TestImage image = image_of(scan);
    const char* fn = "ZELK_SegmentationFilter::engine()";
    const char* file = "zelk_segmentationfilter";
    zelk_test::expect_refused(segment(image, 0, Call::null_regions).run,
                              ZELK_Status::ERROR_ARGUMENT, fn, file, 77);
    zelk_test::expect_refused(segment(image, 0, Call::null_option).run, ZELK_Status::ERROR_ARGUMENT,
                              fn, file, 77);
    zelk_test::TestImage deep = image;
    deep.bits = 16;
    // Two bytes per sample now, so the buffer doubles to match the declared format.
    deep.bytes.resize(deep.bytes.size() * 2);
    zelk_test::expect_refused(segment(deep).run, ZELK_Status::ERROR_UNSUPPORTED, fn, file, 82);
    zelk_test::TestImage two = image;
    two.channels = 2;
    // 60 columns of 2 channels fill the same 120 bytes per line as before, so the pixel buffer
    // still fits.
    two.width = 60;
    two.color_type = nullptr;
    zelk_test::expect_refused(segment(two).run, ZELK_Status::ERROR_UNSUPPORTED, fn, file, 82);
    zelk_test::TestImage signed_image = image;
    signed_image.data_type = zelk::ZELK_DataType::s_integer;
    zelk_test::expect_refused(segment(signed_image).run, ZELK_Status::ERROR_UNSUPPORTED, fn, file,
                              82);
    // 120 columns at 1 bit take 15 bytes per line.
    zelk_test::TestImage bilevel{120, 120, 1, 1, std::vector<unsigned char>(15 * 120)};
    zelk_test::expect_refused(segment(bilevel).run, ZELK_Status::ERROR_UNSUPPORTED, fn, file, 82);
}

TEST(SegmentationFilter, AnOptionWithoutItsEdgeOptionAnalysesNothing)
{
    // engine() returns null for this option without a report of its own, so the test looks at
    // built and not at a status.
    const Segmented s = segment(image_of(PreviewScan(120, 120, 1)), 0, Call::option_without_edges);
    EXPECT_FALSE(s.run.built);
    EXPECT_TRUE(s.regions.empty());
    EXPECT_EQ(s.run.leaked, 0u);
}

struct SmallPage {
    const char* name;
    std::uint32_t width, height;
    std::uint16_t channels;
    bool analysed;
};

// The limits at 75 dpi are 104 + 3 + 3 = 110 columns and 104 + 4 + 3 = 111 lines. The height needs
// one more because the top margin is 4, so 110 x 110 is one line short.
const SmallPage SMALL_PAGES[] = {
    {"just_large_enough", 110, 111, 1, true},
    {"one_column_short", 109, 111, 1, false},
    {"one_line_short", 110, 110, 1, false},
    {"colour_just_large_enough", 110, 111, 3, true},
    {"colour_one_column_short", 109, 111, 3, false},
    {"a4_preview", 620, 877, 3, true},
};

class SegmentationPageSize : public testing::TestWithParam<SmallPage> {};

// Covers both ways a page comes back: as the input itself when too small, and as the second branch
// after an analysis that found nothing.
TEST_P(SegmentationPageSize, ABlankPageGivesNoRegionAndComesBackUnchanged)
{
    const SmallPage& c = GetParam();
    const PreviewScan scan(c.width, c.height, c.channels);
    const Segmented s = segment(image_of(scan));
    ASSERT_TRUE(s.run.built);
    EXPECT_EQ(s.run.status, ZELK_Status::SUCCESS) << s.run.function << " " << s.run.line;
    EXPECT_EQ(s.run.same_engine, !c.analysed) << "too small a page is the input itself";
    EXPECT_EQ(s.run.bytes, scan.pixels());
    EXPECT_TRUE(s.regions.empty()) << describe(s.regions);
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentationPageSize, testing::ValuesIn(SMALL_PAGES),
                         zelk_test::CaseName());

struct SceneCase {
    const char* name;
    std::uint16_t channels;
    std::uint32_t width, height;
    std::vector<ScanObject> objects;
    std::vector<std::size_t> found;  // the objects expected to be found, ascending
};

// Objects are given as centre, width, height and angle. The small one is 90 wide, below the
// minimum of 104. The inner photo of 120 x 110 passes the size test, so it can only be dropped for
// lying inside the larger object, which spans 50 to 350 across and 40 to 320 down.
const SceneCase SCENES[] = {
    {"one_upright", 1, 300, 260, {{150, 130, 180, 140, 0}}, {0}},
    {"one_upright_colour", 3, 300, 260, {{150, 130, 180, 140, 0}}, {0}},
    {"one_turned_clockwise", 1, 320, 280, {{160, 140, 180, 140, 5}}, {0}},
    {"one_turned_anticlockwise", 3, 320, 280, {{160, 140, 180, 140, -6}}, {0}},
    {"two_apart", 1, 460, 300, {{110, 150, 150, 200, 3, 1}, {340, 150, 160, 130, -4, 2}}, {0, 1}},
    {"too_small_an_object", 1, 300, 260, {{150, 130, 90, 150, 0}}, {}},
    {"a_photo_inside_a_larger_object",
     3,
     400,
     360,
     {{200, 180, 300, 280, 0, 1}, {200, 180, 120, 110, 0, 2}},
     {0}},
};

class SegmentationScene : public testing::TestWithParam<SceneCase> {};

TEST_P(SegmentationScene, FindsTheDrawnObjects)
{
    const SceneCase& c = GetParam();
    PreviewScan scan(c.width, c.height, c.channels);
    // Drawn in list order, so the inner photo comes after the object that surrounds it.
    for (const ScanObject& o : c.objects)
        scan.draw(o);
    const Segmented s = segment(image_of(scan));
    ASSERT_TRUE(s.run.built);
    EXPECT_EQ(s.run.status, ZELK_Status::SUCCESS) << s.run.function << " " << s.run.line;
    EXPECT_EQ(s.run.bytes, scan.pixels()) << "the page comes back unchanged";
    EXPECT_TRUE(zelk_test::finds_objects(boxes_of(s.regions), c.objects, c.found));
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentationScene, testing::ValuesIn(SCENES),
                         zelk_test::CaseName());

// The centre is at 70 and the width is 180, so the left side falls near 70 - 90 = -20 and the clip
// has to cut there.
TEST(SegmentationFilter, AnObjectAtThePageEdgeIsClippedAndLosesItsSkew)
{
    PreviewScan scan(300, 260, 1);
    scan.draw({70, 130, 180, 140, 4});  // its left corners lie off the page
    const Segmented s = segment(image_of(scan));
    ASSERT_EQ(s.regions.size(), 1u) << describe(s.regions);
    const ZELK_SegmentationRegion& r = s.regions[0];
    EXPECT_EQ(r.x, 0u);
    // Corner offsets measured on the whole object do not fit a cut box, so the clip replaces them
    // with those of an upright one: 0 along the top and the full height along the left.
    EXPECT_EQ(r.top_offset, 0);
    EXPECT_EQ(r.left_offset, static_cast<std::int32_t>(r.height));
}

// Fails allocation 1, then 2, and so on, one per run. Each failing run must report ERROR_MEMORY
// and leak nothing; the first run to succeed has passed the last allocation and ends the sweep.
TEST(SegmentationFilter, CleanFailureAtEveryAllocation)
{
    PreviewScan scan(260, 240, 1);
    scan.draw({130, 120, 150, 130, 4});
    // The reference run, with no failure, shows that the scene does give one region; without it
    // the sweep could pass on a page where nothing is found.
    const Segmented clean = segment(image_of(scan));
    ASSERT_EQ(clean.regions.size(), 1u);
    for (std::size_t n = 1;; ++n) {
        // Stops the loop if no run ever succeeds.
        ASSERT_LT(n, 5000u) << "no end to the allocations";
        const Segmented s = segment(image_of(scan), n);
        EXPECT_EQ(s.run.leaked, 0u) << "allocation " << n;
        if (s.run.status == ZELK_Status::SUCCESS) {
            EXPECT_EQ(s.regions.size(), 1u);
            EXPECT_EQ(s.run.bytes, clean.run.bytes);
            break;
        }
        EXPECT_EQ(s.run.status, ZELK_Status::ERROR_MEMORY)
            << "allocation " << n << ": " << s.run.function << " " << s.run.line;
        // The one record may already be in the list when a later allocation fails, so both 0 and 1
        // are right here.
        EXPECT_LE(s.regions.size(), 1u);
    }
}

}  // namespace
