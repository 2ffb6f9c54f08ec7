// The slope comparison of the deskew measurement: which sides count, and the code that decides
// the rank, for slopes given as line angles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "zelk_deskewslopes.h"

namespace {

using zelk::DESKEW_SIDE_FITTED;
using zelk::DESKEW_SIDE_SINGULAR;

constexpr int F = DESKEW_SIDE_FITTED;
constexpr int S = DESKEW_SIDE_SINGULAR;
constexpr double TOLERANCE = 0.035;

struct Case {
    const char* name;
    double angle[4];  // radians; ignored for singular sides
    int flag[4];      // as the fit left them
    int code;
    int want[4];
};

class DeskewSlopes : public ::testing::TestWithParam<Case> {};

TEST_P(DeskewSlopes, CodeAndFlags)
{
    const Case& c = GetParam();
    double slope[4];
    int flag[4];
    for (int s = 0; s < 4; ++s) {
        slope[s] = c.flag[s] == S ? 0.0 : std::tan(c.angle[s]);
        flag[s] = c.flag[s];
    }
    EXPECT_EQ(zelk::compare_deskew_slopes(slope, flag, TOLERANCE), c.code) << c.name;
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(flag[s], c.want[s]) << c.name << ", side " << s;
}

// Pairs disagree when the angle between their lines has a tangent above 0.035 (about 2 degrees).
INSTANTIATE_TEST_SUITE_P(
    Pairs, DeskewSlopes,
    ::testing::Values(
        Case{"all agree", {0.1, 0.1, 0.11, 0.09}, {F, F, F, F}, 0, {1, 1, 1, 1}},
        Case{"all upright", {0, 0, 0, 0}, {F, F, F, F}, 0, {1, 1, 1, 1}},
        // (1,2) alone disagrees: leaving out 1 gives the smaller sum than leaving out 2.
        Case{"one pair", {0, 0.03, -0.01, 0.01}, {F, F, F, F}, 1, {1, -1, 1, 1}},
        // (0,1) and (0,2) disagree: only the triple without side 0 is consistent.
        Case{"two pairs", {0, 0.04, 0.04, 0.02}, {F, F, F, F}, 1, {-1, 1, 1, 1}},
        Case{"one side leans", {0.1, 0.1, 0.1, 0.3}, {F, F, F, F}, 1, {1, 1, 1, -1}},
        Case{"one side singular", {0.1, 0, 0.1, 0.1}, {F, S, F, F}, 1, {1, -1, 1, 1}},
        Case{"bottom singular", {0, 0, 0, 0}, {F, F, S, F}, 1, {1, 1, -1, 1}},
        Case{"top singular", {0, 0, 0, 0}, {S, F, F, F}, 1, {-1, 1, 1, 1}},
        // (0,1), (1,2), (2,3) disagree without a common side: the fit flags stay.
        Case{"three pairs in a path", {0, 0.06, -0.03, 0.03}, {F, F, F, F}, 1, {F, F, F, F}},
        Case{"four pairs", {0.5, 0, 0.03, 0.06}, {F, F, F, F}, 3, {F, F, F, F}},
        Case{"two singular sides", {0, 0, 0, 0}, {S, F, S, F}, 2, {S, F, S, F}},
        Case{"all singular", {0, 0, 0, 0}, {S, S, S, S}, 4, {S, S, S, S}},
        Case{"all far apart", {0, 0.1, 0.2, 0.3}, {F, F, F, F}, 4, {F, F, F, F}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

}  // namespace
