// The library as its host sees it: loaded by file name, the seven exports found by C name.
#include <gtest/gtest.h>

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
