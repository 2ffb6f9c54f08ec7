// ClipDeskewImage from call to result through the loaded library: rectangles of block content
// drawn turned on grey, colour (blue-green-red rows) and 1-bit pages come back upright with the
// size they were drawn at, boxes that touch the page edges included; nothing is written outside
// the rows of the image reported (guards before, after and in the row padding); the refusals,
// which leave the source size and an untouched destination; and the allocation-failure sweep
// through the job. The job reads only the region's box of the page: its bytes are those of
// crop-and-rotate over the whole page, for boxes at any column (1-bit ones off the byte grid)
// and boxes cut by the page edges, and its peak memory stays below the box's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cimageclip.h"
#include "ostrel.h"
#include "ostrel_guardedrows.h"
#include "ostrel_jobs.h"
#include "ostrel_library.h"
#include "zelk_cropandrotate.h"
#include "zelk_drawnobject.h"
#include "zelk_samplenoise.h"
#include "zelk_testimage.h"

namespace {

using ostrel_test::GuardedDestination;

// A drawn object in caller rows, and the region a detector reports for it.
struct Page {
    // Declared before rows on purpose: the constructor calls bpp() while it builds rows, and bpp()
    // reads object, so swapping the two members would read object before it is set.
    zelk_test::DrawnObject object;
    std::vector<unsigned char> rows;

    explicit Page(const zelk_test::DrawnObject& o)
        : object(o), rows(ostrel_test::padded_rows(o.page, bpp(), o.page_width, o.page_height))
    {
    }
    // Bits of a whole pixel, not of one sample: 3 channels of 8 bits give 24, a 1-bit page gives
    // 1.
    std::uint32_t bpp() const { return std::uint32_t{object.bits} * object.channels; }
    // Room for anything a region of this box can give.
    std::size_t capacity() const
    {
        // The drawn box with four spare pixels each way, so a result rounded up by a pixel or so
        // still fits and is judged by the size checks instead of overrunning the buffer.
        return ostrel_test::dib_stride(bpp(), object.width + 4) * (object.height + 4);
    }
};

// Filled by position in braces, so the field order matters. top is an offset along the box's width
// and left one along its height, as the refusal cases show: in a 10 x 10 box, 11 is too much for
// either.
struct Region {
    std::int32_t x, y, width, height, top, left;
};

// Takes the box and both corner offsets from the drawing itself, so no detector runs here and a
// failure points at the straightening alone.
Region region_of(const zelk_test::DrawnObject& o)
{
    return {o.x, o.y, o.width, o.height, o.top_offset, o.left_offset};
}

class ClipDeskewImage : public ::testing::Test {
protected:
    // Sends a page and region through the loaded library. A negative bits means the page's own
    // sample size; the refusal cases pass another value to misdescribe the same rows. w and h go
    // through as given, null included, which the null-pointer checks rely on.
    std::int32_t call(const Page& page, GuardedDestination& dst, const Region& r, std::int32_t* w,
                      std::int32_t* h, std::int32_t bits = -1)
    {
        const zelk_test::DrawnObject& o = page.object;
        return library_.clipDeskewImage(page.rows.data(), static_cast<std::int32_t>(o.page_width),
                                        static_cast<std::int32_t>(o.page_height),
                                        bits < 0 ? o.bits : bits, o.channels, dst.data(), r.x, r.y,
                                        r.width, r.height, r.top, r.left, w, h);
    }
    // The ASSERT lines return from this helper only, so a caller's loop goes on with its next
    // case; where tells the cases apart in the output.
    void expect_upright(const zelk_test::DrawnObject& drawn, const std::string& where)
    {
        const Page page(drawn);
        GuardedDestination dst(page.capacity());
        // Start below zero so that a call which returns success without setting the size is caught
        // by the two ASSERT_GT lines, before the values are cast to unsigned.
        std::int32_t w = -1, h = -1;
        ASSERT_EQ(call(page, dst, region_of(drawn), &w, &h), OSTREL_S_OK) << where;
        ASSERT_GT(w, 0) << where;
        ASSERT_GT(h, 0) << where;
        const auto uw = static_cast<std::uint32_t>(w);
        const auto uh = static_cast<std::uint32_t>(h);
        EXPECT_EQ(zelk_test::straightened_mismatch(drawn, dst.rows(page.bpp(), uw, uh), uw, uh), "")
            << where;
        // Uses the size the call reported, so a result whose reported size is smaller than what
        // was written fails here even when the picture matches.
        EXPECT_TRUE(dst.only_rows_written(page.bpp(), uw, uh)) << where;
    }

    // A fatal failure in SetUp makes the test framework skip the test body, so no test calls
    // through a library that did not load.
    void SetUp() override { ASSERT_TRUE(library_.loaded()) << library_.error(); }

    // The framework builds a new fixture object for each test, so each test here loads the library
    // anew.
    ostrel_test::OstrelLibrary library_{ostrel_LIBRARY_PATH};
};

// Channels come first, then bits per sample: {3, 8} is a 24-bit colour page and {1, 1} a 1-bit
// one.
struct Layout {
    std::uint16_t channels, bits;
};

TEST_F(ClipDeskewImage, TurnedObjectsComeBackUpright)
{
    // Both directions of turn, with 0 as the case that needs no rotation and 0.4 as one where the
    // edges drift by less than a pixel over the object's height.
    const double angles[] = {-30, -7, -2.1, -0.4, 0, 0.4, 2.1, 7, 30};
    for (const Layout l : {Layout{1, 8}, Layout{3, 8}, Layout{1, 1}})
        for (const double angle : angles) {
            // A 121 x 83 object on a 241 x 190 page. At 30 degrees its box is about 146 x 132
            // around (131.5, 90.2), still wholly inside the page, so this test stays clear of the
            // edges that the next one covers.
            const auto drawn =
                zelk_test::draw_object({241, 190, 121, 83, angle, 131.5, 90.2}, l.channels, l.bits);
            expect_upright(drawn, std::to_string(l.channels) + " x " + std::to_string(l.bits) +
                                      " bits, " + std::to_string(angle) + " degrees");
        }
}

TEST_F(ClipDeskewImage, BoxesOnThePageEdges)
{
    for (const double angle : {-5.0, 0.0, 5.0}) {
        // Degrees to radians, for the standard cos and sin.
        const double t = angle * 3.14159265358979323846 / 180;
        // Width of the upright box around a turned 101 x 67 rectangle; fabs makes both directions
        // give the same page. At 5 degrees it is 100.6 + 5.8 = 106.4, cut to 106, and the height
        // below is 8.8 + 66.7 = 75.5, cut to 75. The cast rounds down, so the page is never larger
        // than the object's extent and leaves no margin around it.
        const auto page_w =
            static_cast<std::uint32_t>(101 * std::cos(std::fabs(t)) + 67 * std::sin(std::fabs(t)));
        const auto page_h =
            static_cast<std::uint32_t>(101 * std::sin(std::fabs(t)) + 67 * std::cos(std::fabs(t)));
        const auto drawn = zelk_test::draw_object(
            {page_w, page_h, 101, 67, angle, page_w / 2.0, page_h / 2.0}, 3, 8);
        // These four check the test's own setup: the box must be exactly the page, or the call
        // below would no longer exercise the edges.
        ASSERT_EQ(drawn.x, 0);
        ASSERT_EQ(drawn.y, 0);
        ASSERT_EQ(drawn.width, static_cast<std::int32_t>(page_w));
        ASSERT_EQ(drawn.height, static_cast<std::int32_t>(page_h));
        expect_upright(drawn, std::to_string(angle) + " degrees, box = page");
    }
}

// bits travels beside the region because the last two cases keep a good region and change only the
// sample size.
struct Refusal {
    const char* what;
    Region region;
    std::int32_t bits;
};

TEST_F(ClipDeskewImage, RefusalsKeepTheSourceSizeAndWriteNothing)
{
    // The page is 60 x 50, the size that each refused call has to report back.
    const Page page(zelk_test::draw_object({60, 50, 30, 20, 8.0, 30, 25}, 1, 8));
    const Region fine = region_of(page.object);
    // Each case breaks one thing at a time. x = 60 is the first column past the page, and
    // 0x7FFFFFFF plus a width of 10 does not fit in 32 signed bits, so a bounds check that simply
    // adds them would be caught out. The last two use the fine region, which leaves the sample
    // size as the only cause for refusal.
    const Refusal cases[] = {
        {"x at the width", {60, 2, 10, 10, 0, 0}, 8},
        {"y at the height", {2, 50, 10, 10, 0, 0}, 8},
        {"negative x", {-1, 2, 10, 10, 0, 0}, 8},
        {"largest x", {0x7FFFFFFF, 2, 10, 10, 0, 0}, 8},
        {"no width", {3, 2, 0, 10, 0, 0}, 8},
        {"no height", {3, 2, 10, 0, 0, 0}, 8},
        {"negative width", {3, 2, -2, 10, 0, 0}, 8},
        {"1 x 1", {3, 2, 1, 1, 0, 0}, 8},
        {"top offset past the width", {3, 2, 10, 10, 11, 0}, 8},
        {"left offset past the height", {3, 2, 10, 10, 0, 11}, 8},
        {"negative offset", {3, 2, 10, 10, -3, 4}, 8},
        {"16-bit samples", fine, 16},
        {"32 bits per pixel", fine, 32},
    };
    for (const Refusal& c : cases) {
        GuardedDestination dst(page.capacity());
        // Zero at the start, so 60 and 50 below can only come from the call itself.
        std::int32_t w = 0, h = 0;
        EXPECT_EQ(call(page, dst, c.region, &w, &h, c.bits), OSTREL_E_FAIL) << c.what;
        EXPECT_EQ(w, 60) << c.what;
        EXPECT_EQ(h, 50) << c.what;
        EXPECT_TRUE(dst.untouched()) << c.what;
    }
    // One destination serves all three null-pointer calls and is examined once at the end, which
    // shows that none of them wrote to it.
    GuardedDestination dst(page.capacity());
    std::int32_t w = 0, h = 0;
    // With one size pointer null the call fails, yet the other size is still filled in.
    EXPECT_EQ(call(page, dst, fine, nullptr, &h), OSTREL_E_FAIL);
    EXPECT_EQ(h, 50);
    EXPECT_EQ(call(page, dst, fine, &w, nullptr), OSTREL_E_FAIL);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(call(page, dst, fine, nullptr, nullptr), OSTREL_E_FAIL);
    EXPECT_TRUE(dst.untouched());
}

TEST(ClipDeskewImageJob, AllocationFailureSweep)
{
    // Calls the job directly instead of the export, because the job accepts the block manager
    // through which the sweep makes allocations fail.
    const Page page(zelk_test::draw_object({90, 70, 50, 30, -7.0, 45, 35}, 3, 8));
    const Region r = region_of(page.object);
    ostrel::DeskewRegion region;
    region.box = {r.x, r.y, r.width, r.height};
    region.topCornerOffset = r.top;
    region.leftCornerOffset = r.left;
    const ostrel::DibSource source{page.rows.data(), page.object.page_width,
                                   page.object.page_height, 24, true};
    // Filled by the first, undisturbed run and then used by the sweep as the expected size and
    // bytes.
    std::int32_t clean_w = 0, clean_h = 0;
    std::vector<unsigned char> clean;
    const auto run = [&](zelk_test::BlockManager& manager, std::int32_t& w, std::int32_t& h,
                         GuardedDestination& dst) {
        // A new wrapper for each run, so nothing a failed run leaves in it can affect the next.
        ostrel::CImageClip wrapper;
        return ostrel::clipDeskewImageJob(manager, wrapper, source, dst.data(), region,
                                          ostrel::cropAndRotateStage, &w, &h);
    };
    {
        // Declared before the manager so that it is destroyed after it and can still record the
        // blocks the manager gives back.
        zelk_test::AllocationLedger ledger;
        zelk_test::BlockManager manager(ledger);
        GuardedDestination dst(page.capacity());
        ASSERT_EQ(run(manager, clean_w, clean_h, dst), OSTREL_S_OK);
        clean = dst.rows(24, clean_w, clean_h);
        // Fatal on purpose: the sweep compares with these bytes, so they must first be shown to be
        // a correct picture.
        ASSERT_EQ(zelk_test::straightened_mismatch(page.object, clean, clean_w, clean_h), "");
    }
    // The callback returns true when a run behaved acceptably, whether or not an allocation failed
    // in it.
    const std::size_t refused = ostrel_test::expect_job_allocation_sweep(
        [&](zelk_test::BlockManager& manager, const zelk_test::AllocationLedger& ledger) {
            GuardedDestination dst(page.capacity());
            std::int32_t w = 0, h = 0;
            const std::int32_t result = run(manager, w, h, dst);
            // Tested first, for both outcomes. A failed run may leave some rows written, but only
            // within the rows of the image that a complete run gives.
            if (!dst.only_rows_written(24, clean_w, clean_h))
                return false;  // written outside the image's rows
            // Once an allocation has failed the only accepted result is OSTREL_E_FAIL; success
            // with damaged rows would end the sweep as a failure.
            if (ledger.failed_count() != 0)
                return result == OSTREL_E_FAIL;
            return result == OSTREL_S_OK && w == clean_w && h == clean_h &&
                   dst.rows(24, w, h) == clean;
        },
        "ClipDeskewImage");
    // A lower bound on the count, so the sweep cannot pass on a job that hardly allocates through
    // the manager.
    EXPECT_GT(refused, 5u);
}

}  // namespace

// The job's rows against crop-and-rotate run over the whole page, for noise pages of 1, 8 and
// 24 bits and regions at many columns and rows, some cut by the right or bottom page edge.
TEST(ClipDeskewImageJob, TheBoxAloneGivesTheBytesOfTheWholePage)
{
    // 97 is no multiple of 8: a 1-bit row takes 13 bytes with 7 bits spare, and a 24-bit row takes
    // 291 bytes, so the row padding matters at these depths.
    constexpr std::uint32_t W = 97, H = 83;
    // x and y are only fillers here; the loops below supply the position, and just the size and
    // the two offsets are used.
    const Region shapes[] = {{0, 0, 40, 30, 5, 8},
                             {0, 0, 40, 30, 35, 8},
                             {0, 0, 33, 47, 4, 6},
                             {0, 0, 33, 47, 0, 0},
                             {0, 0, 25, 25, 12, 12}};
    // 1, 3, 7, 13 and 60 fall inside a byte on 1-bit pages, while 0, 8 and 80 fall on a byte
    // boundary. From column 60 a 40-wide box would end at 100, past the width of 97, and from row
    // 70 even the 25-high box passes the height of 83.
    const std::int32_t columns[] = {0, 1, 3, 7, 8, 13, 60, 80};
    const std::int32_t rows[] = {0, 11, 50, 70};
    std::size_t compared = 0;
    for (const std::uint16_t bpp : {1, 8, 24}) {
        const std::uint16_t channels = bpp == 24 ? 3 : 1;
        const std::uint16_t bits = bpp == 1 ? 1 : 8;
        const zelk_test::TestImage page{
            W, H, channels, bits,
            zelk_test::noise_bytes(ostrel_test::dib_row_bytes(bpp, W) * H, bpp)};
        // The same pixels twice: the reference pipeline reads the packed page.bytes, the job reads
        // these padded rows.
        const std::vector<unsigned char> padded = ostrel_test::padded_rows(page.bytes, bpp, W, H);
        for (const Region& shape : shapes)
            for (const std::int32_t x : columns)
                for (const std::int32_t y : rows) {
                    const std::string where = std::to_string(bpp) + " bpp, box " +
                                              std::to_string(x) + ", " + std::to_string(y) + " " +
                                              std::to_string(shape.width) + "x" +
                                              std::to_string(shape.height);
                    // The reference result: the crop-and-rotate stage is given the whole page and
                    // the same box and offsets as the job.
                    const auto want = zelk_test::run_pipeline(page, [&](zelk::ZELK_Manager* m,
                                                                        zelk::ZELK_Engine* in) {
                        const zelk::ZELK_CropAndRotate::Param record(x, y, shape.width,
                                                                     shape.height, shape.top,
                                                                     shape.left, nullptr, nullptr);
                        return zelk::ZELK_CropAndRotate(m).engine(in, &record, nullptr);
                    });
                    // A box cut so far that the object's rectangle leaves the turned crop is
                    // refused either way.
                    const bool refused = want.status != zelk::ZELK_Status::SUCCESS;
                    ostrel::DeskewRegion region;
                    region.box = {x, y, shape.width, shape.height};
                    region.topCornerOffset = shape.top;
                    region.leftCornerOffset = shape.left;
                    // If the reference reports a zero size the product is 0; the max keeps at
                    // least one byte to point at.
                    GuardedDestination dst(std::max<std::size_t>(
                        ostrel_test::dib_stride(bpp, want.width) * want.height, 1));
                    std::int32_t w = 0, h = 0;
                    // Outside the inner scope, so the live count is read after the manager and
                    // wrapper are gone and shows any block not returned.
                    zelk_test::AllocationLedger ledger;
                    {
                        zelk_test::BlockManager manager(ledger);
                        ostrel::CImageClip wrapper;
                        // The job has to agree with the reference on refusal too, not only on the
                        // bytes.
                        ASSERT_EQ(ostrel::clipDeskewImageJob(
                                      manager, wrapper, {padded.data(), W, H, bpp, true},
                                      dst.data(), region, ostrel::cropAndRotateStage, &w, &h),
                                  refused ? OSTREL_E_FAIL : OSTREL_S_OK)
                            << where;
                    }
                    EXPECT_EQ(ledger.live_count(), 0u) << where;
                    if (refused) {
                        EXPECT_EQ(w, static_cast<std::int32_t>(W)) << where;
                        EXPECT_EQ(h, static_cast<std::int32_t>(H)) << where;
                        continue;
                    }
                    ASSERT_EQ(w, static_cast<std::int32_t>(want.width)) << where;
                    ASSERT_EQ(h, static_cast<std::int32_t>(want.height)) << where;
                    EXPECT_EQ(dst.rows(bpp, want.width, want.height), want.bytes) << where;
                    EXPECT_TRUE(dst.only_rows_written(bpp, want.width, want.height)) << where;
                    // Counts only boxes that were really compared; without the floor below, a run
                    // in which nearly everything is refused would still pass.
                    ++compared;
                }
    }
    // 3 x 5 x 8 x 4 regions, most of them straightened.
    EXPECT_GT(compared, 300u);
}

// A small object low on a tall colour page: the job holds a band of the turned box, not the
// page nor the whole box.
TEST(ClipDeskewImageJob, PeakMemoryIsBelowTheBox)
{
    // The object is 200 x 150 turned by 6 degrees, so its box is about 215 x 171, or 110,000 bytes
    // in colour, against 1,800,000 for the page. The limit of half the box is then near 55,000
    // bytes.
    const Page page(zelk_test::draw_object({300, 2000, 200, 150, 6.0, 150.5, 1500.5}, 3, 8));
    const Region r = region_of(page.object);
    ostrel::DeskewRegion region;
    region.box = {r.x, r.y, r.width, r.height};
    region.topCornerOffset = r.top;
    region.leftCornerOffset = r.left;
    GuardedDestination dst(page.capacity());
    std::int32_t w = 0, h = 0;
    zelk_test::AllocationLedger ledger;
    {
        zelk_test::BlockManager manager(ledger);
        ostrel::CImageClip wrapper;
        ASSERT_EQ(ostrel::clipDeskewImageJob(
                      manager, wrapper,
                      {page.rows.data(), page.object.page_width, page.object.page_height, 24, true},
                      dst.data(), region, ostrel::cropAndRotateStage, &w, &h),
                  OSTREL_S_OK);
    }
    // The leading size_t makes the whole product be computed in that type.
    const std::size_t box =
        std::size_t{3} * static_cast<std::uint32_t>(r.width) * static_cast<std::uint32_t>(r.height);
    EXPECT_LT(ledger.peak_bytes(), box / 2);
    // The picture is checked as well, so low memory use cannot be bought with a wrong result.
    EXPECT_EQ(zelk_test::straightened_mismatch(
                  page.object,
                  dst.rows(24, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)),
                  static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)),
              "");
}
