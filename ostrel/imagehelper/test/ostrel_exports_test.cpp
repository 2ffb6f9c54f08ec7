// The library as its host sees it: loaded by file name, the seven exports found by C name.
#include <gtest/gtest.h>

#include "mash_decode_check.h"
#include "mash_encoder.h"
#include "ostrel_library.h"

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
    const ostrel_test::MashImage page = ostrel_test::mashTestPage(130, 90, 3);
    const ostrel_test::MashStream stream = ostrel_test::mashEncode(page, options);
    const auto decoded = ostrel_test::decodeGuarded(
        stream.bytes, page.pixels.size(), static_cast<uint32_t>(stream.bytes.size()),
        [&](const void* src, void* dst, uint32_t bytes) {
            return library.decode(src, dst, bytes);
        });
    EXPECT_EQ(decoded.result, OSTREL_S_OK);
    EXPECT_TRUE(decoded.guardIntact);
    EXPECT_EQ(ostrel_test::firstDifference(decoded.out, page.pixels, page.rowBytes()), "");

    const auto refused =
        ostrel_test::decodeGuarded(ostrel_test::mashHeader(4, 4, 16, 0), 16, 32,
                                   [&](const void* src, void* dst, uint32_t bytes) {
                                       return library.decode(src, dst, bytes);
                                   });
    EXPECT_EQ(refused.result, OSTREL_E_FAIL);
    EXPECT_EQ(refused.out, std::vector<uint8_t>(16, ostrel_test::MASH_FILL));
}

}  // namespace
