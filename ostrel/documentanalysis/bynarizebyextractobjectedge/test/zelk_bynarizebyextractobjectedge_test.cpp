// Edge binarisation: the option's values and its gain table.
#include <gtest/gtest.h>

#include "zelk_bynarizebyextractobjectedge.h"

namespace {

using zelk::ZELK_BynarizeByExtractObjectEdgeOption;

TEST(BynarizeByExtractObjectEdgeOption, ValuesDoNotDependOnTheResolution)
{
    for (std::uint32_t dpi : {75u, 300u, 40u}) {
        const ZELK_BynarizeByExtractObjectEdgeOption option(dpi);
        EXPECT_EQ(option.dpi, dpi);
        EXPECT_EQ(option.expansion_threshold, 4u);
        EXPECT_EQ(option.binarization_threshold, 75u);
        EXPECT_EQ(option.target_level, 60u);
        EXPECT_EQ(option.upper_gain, 6.0);
        EXPECT_EQ(option.lower_gain, 1.5);
        EXPECT_EQ(option.background_option.dpi, dpi);
    }
    // Only the embedded background option scales its band width.
    EXPECT_EQ(ZELK_BynarizeByExtractObjectEdgeOption(75).background_option.band_width, 4u);
    EXPECT_EQ(ZELK_BynarizeByExtractObjectEdgeOption(300).background_option.band_width, 16u);
    EXPECT_EQ(ZELK_BynarizeByExtractObjectEdgeOption(40).background_option.band_width, 3u);
}

TEST(BynarizeByExtractObjectEdgeOption, GainTable)
{
    const ZELK_BynarizeByExtractObjectEdgeOption option(75);
    const struct {
        unsigned int level;
        double gain;
    } table[] = {
        {0, 6.0},  // no edges in the border bands: the upper gain
        {1, 6.0},          {9, 6.0},          {10, 6.0},  // 60 / 10 = 6 exactly
        {11, 60.0 / 11.0}, {12, 5.0},         {20, 3.0}, {24, 2.5},
        {30, 2.0},         {39, 60.0 / 39.0}, {40, 1.5},  // 60 / 40 = 1.5 exactly
        {41, 1.5},         {60, 1.5},  // busy borders: 1.0 is raised to the lower gain
        {255, 1.5},        {256, 1.5},
    };
    for (const auto& row : table)
        EXPECT_EQ(option.gain(row.level), row.gain) << "level " << row.level;
    // The gain follows the option's values.
    ZELK_BynarizeByExtractObjectEdgeOption other(75);
    other.target_level = 90;
    other.upper_gain = 2.0;
    other.lower_gain = 0.5;
    EXPECT_EQ(other.gain(0), 2.0);
    EXPECT_EQ(other.gain(60), 1.5);
    EXPECT_EQ(other.gain(200), 0.5);
}

}  // namespace
