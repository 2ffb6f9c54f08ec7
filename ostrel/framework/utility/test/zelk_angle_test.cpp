// Angles: the int normalisation against the right-angle rotation's own formula, the double
// reduction and normalisation, and wrap_degree_180 (range, congruence, and an end for NaN and
// the infinities).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "zelk_angle.h"

namespace {

using IntAngle = zelk::ZELK_Angle<int, double>;
using DoubleAngle = zelk::ZELK_Angle<double, double>;

// NaN compares unequal to everything, itself included, so the tests below check such results with
// std::isnan and not with EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Deleting an angle through a base pointer is defined only with a virtual destructor, so losing it
// stops the build here.
static_assert(std::has_virtual_destructor_v<IntAngle>);
static_assert(std::has_virtual_destructor_v<DoubleAngle>);

// A negative angle a becomes a + 360 x (((-1 - a) div 360) + 1); 360 or more is taken mod 360.
std::int64_t rotation_normalised(std::int64_t a)
{
    if (a < 0) {
        // Dividing -1 - a, not -a, keeps whole turns at 0: -360 gives 359 / 360 = 0, plus 1 is one
        // turn, result 0. For -450, 449 / 360 = 1, so two turns are added and 270 comes out. The
        // 64-bit type matters at the smallest int, where 5965233 turns make 2147483880, beyond 32
        // bits, and leave 232.
        return a + 360 * (((-1 - a) / 360) + 1);
    }
    return a % 360;
}

TEST(IntAngle, NormalizedTable)
{
    struct Case {
        int value;
        int expected;
    };
    const Case cases[] = {{-90, 270},
                          {0, 0},
                          {90, 90},
                          {360, 0},
                          {720, 0},
                          {-360, 0},
                          {-1, 359},
                          {359, 359},
                          {450, 90},
                          {-450, 270},
                          {-720, 0},
                          {-270, 90},
                          {std::numeric_limits<int>::min(), 232},
                          {std::numeric_limits<int>::max(), 127}};
    for (const Case& c : cases) {
        EXPECT_EQ(IntAngle(c.value).normalized().value(), c.expected) << "angle " << c.value;
        // Construction of an int angle must not reduce: 450 still reads 450, and only normalized()
        // gives 90. Double angles differ, as they reduce on construction.
        EXPECT_EQ(IntAngle(c.value).value(), c.value) << "angle " << c.value;
    }
}

TEST(IntAngle, NormalizedAgreesWithTheRotationFormula)
{
    // More than five turns on each side of 0, so each remainder and each multiple of 360 in that
    // span is met with both signs.
    for (int a = -2000; a <= 2000; ++a) {
        ASSERT_EQ(IntAngle(a).normalized().value(), rotation_normalised(a)) << "angle " << a;
    }
    for (int a : {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1,
                  std::numeric_limits<int>::max(), 1000000007, -1000000007}) {
        EXPECT_EQ(IntAngle(a).normalized().value(), rotation_normalised(a)) << "angle " << a;
    }
}

TEST(WrapDegree180, Table)
{
    struct Case {
        double x;
        double expected;
    };
    // The range is half open: 180 and 540 both land on -180, never on 180. The inputs are exact in
    // binary or must come back unchanged, so plain equality holds. The 1e-300 rows would fail if
    // 180 were added and taken off again, since the sum swallows them.
    const Case cases[] = {{-190.0, 170.0},  {-180.0, -180.0},   {180.0, -180.0},  {179.5, 179.5},
                          {0.0, 0.0},       {-0.25, -0.25},     {-540.0, -180.0}, {540.0, -180.0},
                          {359.0, -1.0},    {-359.0, 1.0},      {725.0, 5.0},     {-725.0, -5.0},
                          {1e-300, 1e-300}, {-1e-300, -1e-300}, {-180.5, 179.5}};
    for (const Case& c : cases) {
        EXPECT_EQ(zelk::wrap_degree_180(c.x), c.expected) << "x = " << c.x;
    }
}

TEST(WrapDegree180, NotANumberAndInfinitiesEndAsNaN)
{
    EXPECT_TRUE(std::isnan(zelk::wrap_degree_180(kNaN)));
    EXPECT_TRUE(std::isnan(zelk::wrap_degree_180(kInf)));
    EXPECT_TRUE(std::isnan(zelk::wrap_degree_180(-kInf)));
}

TEST(WrapDegree180, StaysInRangeAndCongruentOverASweep)
{
    // Near the largest doubles 360 is far below the spacing of neighbouring values, so subtracting
    // single turns would change nothing. The nextafter values sit one step beside the bounds; the
    // one just below -180 has to come out just below 180.
    std::vector<double> values = {std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  1e300,
                                  -1e300,
                                  std::nextafter(180.0, 0.0),
                                  std::nextafter(-180.0, 0.0),
                                  std::nextafter(-180.0, -1000.0),
                                  std::nextafter(360.0, 0.0),
                                  std::nextafter(-360.0, 0.0)};
    for (int i = -3000; i <= 3000; ++i) {
        values.push_back(i * 0.37);
    }
    for (double x : values) {
        const double w = zelk::wrap_degree_180(x);
        ASSERT_GE(w, -180.0) << "x = " << x;
        ASSERT_LT(w, 180.0) << "x = " << x;
        // fmod is exact, so the result differs from fmod(x, 360) by 0 or one turn.
        const double diff = w - std::fmod(x, 360.0);
        // For 359 the remainder is 359 and w is -1, one turn apart. The small tolerance absorbs
        // the rounding when a turn is added or removed.
        ASSERT_TRUE(diff == 0.0 || std::fabs(std::fabs(diff) - 360.0) < 1e-9) << "x = " << x;
    }
}

TEST(DoubleAngle, ConstructionReduces)
{
    struct Case {
        double x;
        double expected;
    };
    // Reduction is not symmetric: -90 and -180 stay negative and -190 becomes 170, yet 359.5 is
    // kept. Equality also accepts -0.0 where 0.0 is expected.
    const Case cases[] = {{-90.0, -90.0}, {-190.0, 170.0}, {-180.0, -180.0}, {370.0, 10.0},
                          {360.0, 0.0},   {359.5, 359.5},  {720.25, 0.25},   {-720.0, 0.0},
                          {45.0, 45.0},   {0.0, 0.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(DoubleAngle(c.x).value(), c.expected) << "x = " << c.x;
    }
}

TEST(DoubleAngle, NormalizedTable)
{
    struct Case {
        double x;
        double expected;
    };
    const Case cases[] = {{-90.0, 270.0},
                          {-190.0, 170.0},
                          {-180.0, 180.0},
                          {-0.5, 359.5},
                          {0.0, 0.0},
                          {360.0, 0.0},
                          {-360.0, 0.0},
                          {720.5, 0.5},
                          {-720.0, 0.0},
                          {270.0, 270.0},
                          {-450.0, 270.0},
                          // -1e-20 + 360 rounds to 360: the copy is rebuilt, giving 0.
                          {-1e-20, 0.0}};
    for (const Case& c : cases) {
        // Matrix rotation takes its exact right-angle branches only within 2^-52, while doubles
        // near 270 are 2^-44 apart, so a result one step off would miss them. Hence exact
        // equality.
        const double n = DoubleAngle(c.x).normalized().value();
        EXPECT_EQ(n, c.expected) << "x = " << c.x;
        EXPECT_GE(n, 0.0) << "x = " << c.x;
        EXPECT_LT(n, 360.0) << "x = " << c.x;
    }
}

TEST(DoubleAngle, NonFiniteValuesEndAsNaN)
{
    for (double x : {kNaN, kInf, -kInf}) {
        EXPECT_TRUE(std::isnan(DoubleAngle(x).value())) << "x = " << x;
        // The NaN must also survive normalized(), not turn into a number inside [0, 360).
        EXPECT_TRUE(std::isnan(DoubleAngle(x).normalized().value())) << "x = " << x;
    }
}

}  // namespace
