// The library as its host sees it: loaded by file name, the seven exports found by C name.
#include <gtest/gtest.h>

#include <vector>

#include "mash_decode_check.h"
#include "mash_encoder.h"
#include "ostrel_library.h"
#include "ostrel_scanparams.h"

namespace {

TEST(OstrelExports, LoadsWithEverySevenExport)
{
    ostrel_test::OstrelLibrary library(ostrel_LIBRARY_PATH);
    ASSERT_TRUE(library.loaded()) << library.error();
}

TEST(OstrelExports, InternalNamesStayHidden)
{
    ostrel_test::OstrelLibrary library(ostrel_LIBRARY_PATH);
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_EQ(library.symbol("DllMain"), nullptr);
    // A C++ constructor under its mangled name, as a sample of the internal symbols that a lookup
    // must not find.
    EXPECT_EQ(library.symbol("_ZN4zelk11ZELK_StatusC2Ev"), nullptr);
}

TEST(OstrelExports, DefaultThresholdIs195)
{
    ostrel_test::OstrelLibrary library(ostrel_LIBRARY_PATH);
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_EQ(library.getDefaultThreshold(), 195);
}

}  // namespace

namespace {

TEST(OstrelExports, DecodeThroughTheLoadedLibrary)
{
    ostrel_test::OstrelLibrary library(ostrel_LIBRARY_PATH);
    ASSERT_TRUE(library.loaded()) << library.error();
    ostrel_test::MashEncodeOptions options;
    options.flags = 0x1A00;
    // A round trip: a known page is encoded by the test's own encoder, decoded by the library and
    // compared with the original pixels.
    const ostrel_test::MashImage page = ostrel_test::mashTestPage(130, 90, 3);
    const ostrel_test::MashStream stream = ostrel_test::mashEncode(page, options);
    // The output size is exactly that of the page's pixels, so writing even one byte too many
    // falls on the guard.
    const auto decoded = ostrel_test::decodeGuarded(
        stream.bytes, page.pixels.size(), static_cast<uint32_t>(stream.bytes.size()),
        [&](const void* src, void* dst, uint32_t bytes) {
            return library.decode(src, dst, bytes);
        });
    EXPECT_EQ(decoded.result, OSTREL_S_OK);
    EXPECT_TRUE(decoded.guardIntact);
    EXPECT_EQ(ostrel_test::firstDifference(decoded.out, page.pixels, page.rowBytes()), "");

    // The refusal case: the result must be a failure and all 16 output bytes must still hold the
    // fill value.
    const auto refused =
        ostrel_test::decodeGuarded(ostrel_test::mashHeader(4, 4, 16, 0), 16, 32,
                                   [&](const void* src, void* dst, uint32_t bytes) {
                                       return library.decode(src, dst, bytes);
                                   });
    EXPECT_EQ(refused.result, OSTREL_E_FAIL);
    EXPECT_EQ(refused.out, std::vector<uint8_t>(16, ostrel_test::MASH_FILL));
}

}  // namespace

namespace {

// Calls the host cannot get wrong in a way that harms it: null records, and an image of 32
// bits per pixel, which no export reads. Each fails with its result and writes nothing.
TEST(OstrelExports, PipelineExportsRefuseWhatTheyCannotRead)
{
    ostrel_test::OstrelLibrary library(ostrel_LIBRARY_PATH);
    ASSERT_TRUE(library.loaded()) << library.error();
    // These two exports report failure as 0, while segmentation and the two clip calls use
    // OSTREL_E_FAIL.
    EXPECT_EQ(library.imageProcessing(nullptr), 0);
    EXPECT_EQ(library.imageZoomed(nullptr), 0);
    // Both outputs start with values that are neither 0 nor null, so the checks after the call
    // prove that it reset them. The odd pointer is only there to be replaced and is not read
    // through by the test.
    int32_t count = 7;
    ScanRegion* regions = reinterpret_cast<ScanRegion*>(&count);
    EXPECT_EQ(library.segmentation(nullptr, &count, &regions), OSTREL_E_FAIL);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(regions, nullptr);
    // With no place to store a count or a list, the call still has to return its failure.
    EXPECT_EQ(library.segmentation(nullptr, nullptr, nullptr), OSTREL_E_FAIL);

    // 4 x 4 pixels of four 8-bit channels make 64 bytes. The two fills differ, so any source byte
    // copied to the destination would show.
    std::vector<uint8_t> src(4 * 4 * 4, 0x33), dst(4 * 4 * 4, 0xC7);
    ScanImageParams params =
        ostrel_test::scanParams({src.data(), 8, 4, 4, 4, 300}, {dst.data(), 8, 4, 4, 4, 300});
    EXPECT_EQ(library.imageProcessing(&params), 0);
    EXPECT_EQ(library.imageZoomed(&params), 0);
    // count and regions already hold 0 and null from the first call, so the checks here are that
    // they stay that way.
    EXPECT_EQ(library.segmentation(&params, &count, &regions), OSTREL_E_FAIL);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(regions, nullptr);
    EXPECT_EQ(library.imageClip(src.data(), 4, 4, 8, 4, dst.data(), 0, 0, 2, 2), OSTREL_E_FAIL);
    int32_t w = 0, h = 0;
    EXPECT_EQ(library.clipDeskewImage(src.data(), 4, 4, 8, 4, dst.data(), 0, 0, 2, 2, 0, 0, &w, &h),
              OSTREL_E_FAIL);
    // Even when refused, the call reports the source size, 4 x 4, in place of the zeros set above.
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
    // One comparison at the end covers every call made with this destination.
    EXPECT_EQ(dst, std::vector<uint8_t>(dst.size(), 0xC7));
}

// A width whose rows leave 32 bits fails the call before anything is read or written.
TEST(OstrelExports, HugeWidthsFailTheCall)
{
    ostrel_test::OstrelLibrary library(ostrel_LIBRARY_PATH);
    ASSERT_TRUE(library.loaded()) << library.error();
    // Only 16 bytes each, so a call that took the claimed width at its word would soon run past
    // them.
    std::vector<uint8_t> src(16, 0x33), dst(16, 0xC7);
    // 0x55555556 pixels of three bytes make 0x100000002 bytes a row. Kept in 32 bits that is just
    // 2, which would look like a row that fits.
    EXPECT_EQ(library.imageClip(src.data(), 0x55555556, 1, 8, 3, dst.data(), 0, 0, 1, 1),
              OSTREL_E_FAIL);
    // The same total by another route: 0x2AAAAAAB pixels of three 16-bit samples are six bytes
    // each, again 0x100000002.
    ScanImageParams params =
        ostrel_test::scanParams({src.data(), 16, 3, 0x2AAAAAAB, 1}, {dst.data(), 0, 0, 1, 1});
    EXPECT_EQ(library.imageZoomed(&params), 0);
    EXPECT_EQ(library.imageProcessing(&params), 0);
    EXPECT_EQ(dst, std::vector<uint8_t>(dst.size(), 0xC7));
}

}  // namespace
