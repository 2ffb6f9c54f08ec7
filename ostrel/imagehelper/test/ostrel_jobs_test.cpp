// The jobs of the pipeline exports over the frame: with stages of the test's own (a
// pass-through, one that records a warning, one that keeps the window it was given) and with
// the library's stages (those whose operators are not in the library yet fail cleanly).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cimagescalecubicconvolution.h"
#include "dib_rows.h"
#include "ostrel_jobs.h"
#include "ostrel_scanparams.h"
#include "zelk_engine.h"
#include "zelk_manager.h"
#include "zelk_pipelinetest.h"

namespace {

using zelk::ZELK_Engine;
using zelk::ZELK_Manager;
using zelk::ZELK_Status;
using zelk_test::BlockManager;
using Bytes = std::vector<unsigned char>;

// Fills destination buffers before each run, so a byte that no job wrote still reads as this value
// and can be told apart from image data.
constexpr unsigned char GUARD = 0x5A;

// The warning goes to the manager and the source is still returned, so the rows flow as in the
// pass-through stages. A test that uses this sees the effect of the status alone.
ZELK_Engine* warn(ZELK_Manager* manager, ZELK_Engine* source)
{
    manager->report(ZELK_Status::WARNING, "TestStage::engine()", "ostrel_jobs_test", 1);
    return source;
}

// A 24-bit page in caller rows and a destination of the same geometry.
struct Page {
    std::uint32_t width = 5, height = 4, bpp = 24;
    // 5 pixels of 24 bits take 15 bytes, padded to a stride of 16, so each row has one padding
    // byte. The members initialise in declaration order: src and dst need height and stride, which
    // must stay above them.
    std::size_t stride = ostrel::dibStride64(24, 5);
    Bytes src = Bytes(stride * height);
    Bytes dst = Bytes(stride * height, GUARD);
    Page()
    {
        // 13 is odd, so the 64 bytes all differ modulo 256, and none of them equals GUARD (the
        // first index that would give 0x5A is 125). A skipped or misplaced byte therefore cannot
        // pass for a copied one.
        for (std::size_t i = 0; i < src.size(); ++i)
            src[i] = static_cast<unsigned char>(i * 13 + 1);
    }
    // The result points into src, so the page has to outlive the job that reads it.
    ostrel::DibSource source(bool bgr = true) const
    {
        return {src.data(), width, height, bpp, bgr};
    }
    // The rows written back by an empty chain from a blue-green-red source.
    bool copied() const
    {
        for (std::size_t y = 0; y < height; ++y) {
            for (std::size_t i = 0; i < stride; ++i) {
                // Bytes 0 to 14 of a row must match the source. Byte 15 is padding and must still
                // be GUARD, although the source holds a different value there.
                const unsigned char want = i < 3 * width ? src[y * stride + i] : GUARD;
                if (dst[y * stride + i] != want)
                    return false;
            }
        }
        return true;
    }
    // Compares padding as well as pixels, so a single byte written anywhere in the destination
    // makes it false.
    bool untouched() const { return dst == Bytes(stride * height, GUARD); }
    ScanImageParams params() const
    {
        const auto w = static_cast<std::int32_t>(width);
        const auto h = static_cast<std::int32_t>(height);
        ScanImageParams p =
            ostrel_test::scanParams({src.data(), 8, 3, w, h}, {dst.data(), 8, 3, w, h});
        // Rows are written blue first, so only a source declared as blue-green-red comes back byte
        // for byte. With 0 here the outer samples would be swapped and copied() would fail.
        p.sourceBgr = 1;
        return p;
    }
};

class JobTest : public zelk_test::PipelineTest {
protected:
    // googletest builds a new fixture for each test, so every test starts with a destination full
    // of GUARD.
    Page page;
};

// ---- ImageProcessing ------------------------------------------------------------------------

ZELK_Engine* passChain(ostrel::CImageProcessor&, ZELK_Manager*, ZELK_Engine* source,
                       const ScanImageParams&)
{
    return source;
}

ZELK_Engine* warningChain(ostrel::CImageProcessor&, ZELK_Manager* manager, ZELK_Engine* source,
                          const ScanImageParams&)
{
    return warn(manager, source);
}

TEST_F(JobTest, ImageProcessingThroughAnEmptyChainCopiesTheRows)
{
    ostrel::CImageProcessor wrapper;
    EXPECT_EQ(ostrel::imageProcessingJob(manager(), wrapper, page.params(), passChain), 1);
    EXPECT_TRUE(page.copied());
    EXPECT_EQ(wrapper.destination.stride, page.stride);
}

TEST_F(JobTest, ImageProcessingFailsOnAWarning)
{
    ostrel::CImageProcessor wrapper;
    EXPECT_EQ(ostrel::imageProcessingJob(manager(), wrapper, page.params(), warningChain), 0);
    EXPECT_TRUE(page.copied()) << "the rows are written; the status fails the call";
}

// The rows the library's chain gives are those of imageprocessing_stages_test.cpp.
TEST_F(JobTest, ImageProcessingWithTheLibraryChainWritesTheRows)
{
    ostrel::CImageProcessor wrapper;
    EXPECT_EQ(
        ostrel::imageProcessingJob(manager(), wrapper, page.params(), ostrel::postProcessingChain),
        1);
    EXPECT_FALSE(page.untouched());
}

// Only the selection stored in the wrapper is checked. Class 3 still includes 600 dpi and 601
// starts class 4; a resolution of -1 also lands in class 4, not in the lowest. Diffusion moves
// one-bit output from table type 0 to 1, and 16-bit grey shares type 5 with 8-bit colour.
TEST_F(JobTest, ImageProcessingSelectsTheChainTablesOfTheCall)
{
    struct Case {
        std::int32_t resolution, bits, samples, diffusion;
        std::uint32_t resolutionClass, tableType;
    };
    for (const Case c :
         {Case{239, 1, 1, 0, 0, 0}, Case{300, 1, 1, 1, 1, 1}, Case{600, 8, 1, 0, 3, 4},
          Case{601, 8, 3, 0, 4, 5}, Case{-1, 16, 1, 0, 4, 5}}) {
        // A new wrapper for each case keeps the selection of the previous case from satisfying the
        // next one.
        ostrel::CImageProcessor wrapper;
        ScanImageParams p = page.params();
        p.srcResolution = c.resolution;
        p.dstBitsPerSample = c.bits;
        p.dstSamplesPerPixel = c.samples;
        p.errorDiffusion = c.diffusion;
        // The result is ignored on purpose: the pass-through chain does not convert to the depth
        // asked for, and the test is about the tables only.
        ostrel::imageProcessingJob(manager(), wrapper, p, passChain);
        EXPECT_EQ(wrapper.resolutionClass, c.resolutionClass) << c.resolution << " dpi";
        EXPECT_EQ(wrapper.tableType, c.tableType) << c.bits << " x " << c.samples;
    }
}

TEST_F(JobTest, ImageProcessingOfAnUnknownDepthFailsAtTheSource)
{
    ostrel::CImageProcessor wrapper;
    ScanImageParams p = page.params();
    // 8 bits times 4 samples make a depth for which no source is built, so the call ends before
    // any row is written.
    p.srcSamplesPerPixel = 4;  // 32 bits per pixel
    EXPECT_EQ(ostrel::imageProcessingJob(manager(), wrapper, p, passChain), 0);
    EXPECT_TRUE(page.untouched());
}

// ---- ImageZoomed ----------------------------------------------------------------------------

// A scaling stage that keeps the size: the source itself.
class SameSize : public ostrel::CImageScaleBase {
public:
    // Ignores the requested size, which is right only while source and destination have equal
    // dimensions, as in the tests that run it to the end.
    ZELK_Engine* scale(ZELK_Manager*, ZELK_Engine* input, std::uint32_t, std::uint32_t) override
    {
        return input;
    }
};

// The success value is a byte count that includes padding: 16 x 4 = 64, not the 60 bytes of
// pixels.
TEST_F(JobTest, ImageZoomedReturnsStrideTimesHeight)
{
    SameSize wrapper;
    EXPECT_EQ(ostrel::imageZoomedJob(manager(), wrapper, page.params()),
              static_cast<std::int32_t>(page.stride * page.height));
    EXPECT_TRUE(page.copied());
}

// 33 one-bit pixels need 5 bytes, padded to a stride of 8, and 8 x 10 rows give 80. The
// destination depth is passed as 0 x 0, so the layout has to come from the source.
TEST_F(JobTest, ImageZoomedOfOneBitWidth33Returns80)
{
    Bytes src(8 * 10, 0xFF), dst(8 * 10, GUARD);
    const ScanImageParams p =
        ostrel_test::scanParams({src.data(), 1, 1, 33, 10}, {dst.data(), 0, 0, 33, 10});
    SameSize wrapper;
    EXPECT_EQ(ostrel::imageZoomedJob(manager(), wrapper, p), 80);
    // The fifth byte holds only pixel 33, in its top bit. The source has 0xFF there, so 0x80 shows
    // that the seven bits after the last pixel are cleared, while the three padding bytes keep
    // GUARD.
    for (std::size_t y = 0; y < 10; ++y)
        EXPECT_EQ(Bytes(dst.begin() + 8 * y, dst.begin() + 8 * y + 8),
                  (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x80, GUARD, GUARD, GUARD}))
            << "row " << y;
}

TEST_F(JobTest, ImageZoomedWithoutSourceOrScaledImageReturns0)
{
    SameSize same;
    ScanImageParams p = page.params();
    p.srcSamplesPerPixel = 4;  // 32 bits per pixel: no source
    EXPECT_EQ(ostrel::imageZoomedJob(manager(), same, p), 0);
    ostrel::CImageScaleCubicConvolution library;
    // Restores the valid depth, so that the second failure comes from the width alone.
    p = page.params();
    p.dstWidth = 0;  // the library's scaler refuses a width of 0
    EXPECT_EQ(ostrel::imageZoomedJob(manager(), library, p), 0);
    EXPECT_TRUE(page.untouched());
}

// ---- ImageClip ------------------------------------------------------------------------------

ostrel::ClipWindow seen;

ZELK_Engine* keepWindow(ZELK_Manager*, ZELK_Engine* source, const ostrel::ClipWindow& window)
{
    // Stores a copy, so the window can be checked after the job has returned.
    seen = window;
    return source;
}

ZELK_Engine* warningCrop(ZELK_Manager* manager, ZELK_Engine* source, const ostrel::ClipWindow&)
{
    return warn(manager, source);
}

// The stage ignores the 3 x 4 window and hands back the whole source, and the whole page arrives.
// The job itself does no cutting; that is left to the stage.
TEST_F(JobTest, ImageClipThroughAnEmptyStageCopiesTheRows)
{
    ostrel::CImageClip wrapper;
    EXPECT_EQ(ostrel::imageClipJob(manager(), wrapper, page.source(), page.dst.data(), {1, 2, 3, 4},
                                   keepWindow),
              OSTREL_S_OK);
    EXPECT_TRUE(page.copied());
}

// Each axis is clamped on its own, and the size goes to the stage unchanged. For x = 6 the origin
// becomes 4 and the width stays 2, although only one column remains there.
TEST_F(JobTest, ImageClipClampsTheWindowOrigin)
{
    struct Case {
        std::int32_t x, y, want_x, want_y;
    };
    // Width 5, height 4: below 0 becomes 0, above the size the last column or row, equal to
    // the size stays.
    for (const Case& c : {Case{-5, -1, 0, 0}, Case{2, 9, 2, 3}, Case{6, 1, 4, 1}, Case{5, 4, 5, 4},
                          Case{0, 0, 0, 0}}) {
        ostrel::CImageClip wrapper;
        // Clears the window of the previous case. Where the expected origin is 0, 0 the cleared
        // value would match too, and only the size of 2 x 2 proves that the stage was called.
        seen = {};
        ostrel::imageClipJob(manager(), wrapper, page.source(), page.dst.data(), {c.x, c.y, 2, 2},
                             keepWindow);
        EXPECT_EQ(seen.x, c.want_x) << c.x << ", " << c.y;
        EXPECT_EQ(seen.y, c.want_y) << c.x << ", " << c.y;
        EXPECT_EQ(seen.width, 2);
        EXPECT_EQ(seen.height, 2);
    }
}

TEST_F(JobTest, ImageClipFailsOnAWarning)
{
    ostrel::CImageClip wrapper;
    EXPECT_EQ(ostrel::imageClipJob(manager(), wrapper, page.source(), page.dst.data(), {0, 0, 5, 4},
                                   warningCrop),
              OSTREL_E_FAIL);
    EXPECT_TRUE(page.copied());
}

// The window covers the full page, so the output of the real stage can be checked with copied().
TEST_F(JobTest, ImageClipWithTheLibraryStageCopiesTheWholeWindow)
{
    ostrel::CImageClip wrapper;
    EXPECT_EQ(ostrel::imageClipJob(manager(), wrapper, page.source(), page.dst.data(), {0, 0, 5, 4},
                                   ostrel::cropStage),
              OSTREL_S_OK);
    EXPECT_TRUE(page.copied());
}

// ---- ClipDeskewImage ------------------------------------------------------------------------

ZELK_Engine* passDeskew(ZELK_Manager*, ZELK_Engine* source, const ostrel::DeskewRegion&)
{
    return source;
}

ZELK_Engine* warningDeskew(ZELK_Manager* manager, ZELK_Engine* source, const ostrel::DeskewRegion&)
{
    return warn(manager, source);
}

// The sizes start at 0, so 5 and 4 can only come from the job.
TEST_F(JobTest, ClipDeskewImageReportsTheSizeWritten)
{
    ostrel::CImageClip wrapper;
    std::int32_t w = 0, h = 0;
    EXPECT_EQ(ostrel::clipDeskewImageJob(manager(), wrapper, page.source(), page.dst.data(), {},
                                         passDeskew, &w, &h),
              OSTREL_S_OK);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 4);
    EXPECT_TRUE(page.copied());
}

TEST_F(JobTest, ClipDeskewImageFailsOnAWarning)
{
    ostrel::CImageClip wrapper;
    std::int32_t w = 0, h = 0;
    EXPECT_EQ(ostrel::clipDeskewImageJob(manager(), wrapper, page.source(), page.dst.data(), {},
                                         warningDeskew, &w, &h),
              OSTREL_E_FAIL);
    EXPECT_TRUE(page.copied());
}

// The size is reported even though the call fails and no row is written. A caller must go by the
// result, not by w and h, to know whether the destination holds an image.
TEST_F(JobTest, ClipDeskewImageWithTheLibraryStageKeepsTheSourceSize)
{
    ostrel::CImageClip wrapper;
    std::int32_t w = 0, h = 0;
    EXPECT_EQ(ostrel::clipDeskewImageJob(manager(), wrapper, page.source(), page.dst.data(), {},
                                         ostrel::cropAndRotateStage, &w, &h),
              OSTREL_E_FAIL);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 4);
    EXPECT_TRUE(page.untouched());
}

// ---- Segmentation ---------------------------------------------------------------------------

bool oneRegion(ZELK_Manager*, ZELK_Engine*, std::int32_t* count, ScanRegion**)
{
    *count = 1;
    // Reports success with a count of 1 and leaves the region pointer alone, which lets the test
    // follow the count by itself.
    return true;
}

TEST_F(JobTest, SegmentationFailsWithoutSource)
{
    ostrel::CSegmentation wrapper;
    // The count of 5 and the pointer to marker are values no call here should leave behind, so the
    // 0 and nullptr below prove that both outputs were written.
    std::int32_t count = 5;
    ScanRegion marker{};
    ScanRegion* regions = &marker;
    // A page too small for any object is looked at and has none.
    EXPECT_EQ(ostrel::segmentationJob(manager(), wrapper, page.source(), &count, &regions,
                                      ostrel::segmentationStage),
              OSTREL_S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(regions, nullptr);
    ostrel::DibSource deep = page.source();
    deep.bitsPerPixel = 32;
    // The stage passed here would set the count to 1. The 0 checked next shows that a source that
    // cannot be built leaves no regions reported.
    EXPECT_EQ(ostrel::segmentationJob(manager(), wrapper, deep, &count, &regions, oneRegion),
              OSTREL_E_FAIL);
    EXPECT_EQ(count, 0);
    // Same stage with a valid depth: now its count reaches the caller, so the failure above was
    // due to the depth.
    EXPECT_EQ(
        ostrel::segmentationJob(manager(), wrapper, page.source(), &count, &regions, oneRegion),
        OSTREL_S_OK);
    EXPECT_EQ(count, 1);
}

}  // namespace
