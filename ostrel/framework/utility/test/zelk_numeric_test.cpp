// Rounding, saturation and clamping against hand-worked tables: ties, negatives, the bounds, and
// values that do not fit (NaN, infinities, huge magnitudes).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "zelk_numeric.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct SignedCase {
    double x;
    int expected;
    friend std::ostream& operator<<(std::ostream& out, const SignedCase& c)
    {
        return out << c.x << " -> " << c.expected;
    }
};

class RoundHalfAway : public ::testing::TestWithParam<SignedCase> {};

TEST_P(RoundHalfAway, Table)
{
    const SignedCase c = GetParam();
    EXPECT_EQ(zelk::round_half_away(c.x), c.expected) << "x = " << c.x;
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundHalfAway,
    ::testing::Values(SignedCase{2.5, 3}, SignedCase{-2.5, -3}, SignedCase{-0.4, 0},
                      SignedCase{0.0, 0}, SignedCase{-0.0, 0}, SignedCase{0.5, 1},
                      SignedCase{-0.5, -1}, SignedCase{1.4999, 1}, SignedCase{-1.4999, -1},
                      SignedCase{1.5, 2}, SignedCase{-1.5, -2}, SignedCase{3.7, 4},
                      SignedCase{-3.7, -4},
                      // x + 0.5 rounds to 1.0 in double: the rule, not the runtime's round.
                      SignedCase{0.49999999999999994, 1}, SignedCase{-0.49999999999999994, -1},
                      SignedCase{2147483646.5, 2147483647}, SignedCase{2147483647.4, 2147483647},
                      SignedCase{-2147483648.4, -2147483647 - 1},
                      // Results beyond 32 bits and NaN give the integer indefinite.
                      SignedCase{2147483647.5, -2147483647 - 1},
                      SignedCase{-2147483648.5, -2147483647 - 1},
                      SignedCase{1e300, -2147483647 - 1}, SignedCase{kInf, -2147483647 - 1},
                      SignedCase{-kInf, -2147483647 - 1}, SignedCase{kNaN, -2147483647 - 1}));

struct UnsignedCase {
    double x;
    unsigned int expected;
    friend std::ostream& operator<<(std::ostream& out, const UnsignedCase& c)
    {
        return out << c.x << " -> " << c.expected;
    }
};

class RoundHalfUp : public ::testing::TestWithParam<UnsignedCase> {};

TEST_P(RoundHalfUp, Table)
{
    const UnsignedCase c = GetParam();
    EXPECT_EQ(zelk::round_half_up(c.x), c.expected) << "x = " << c.x;
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundHalfUp,
    ::testing::Values(UnsignedCase{2.5, 3u}, UnsignedCase{2.4999, 2u}, UnsignedCase{0.0, 0u},
                      UnsignedCase{0.5, 1u}, UnsignedCase{254.5, 255u},
                      UnsignedCase{0.49999999999999994, 1u},
                      UnsignedCase{4294967294.5, 4294967295u},
                      UnsignedCase{4294967295.0, 4294967295u},
                      // Through 64 bits, low 32 bits kept: 2^32 wraps to 0, 2^32 + 7 to 7.
                      UnsignedCase{4294967295.5, 0u}, UnsignedCase{4294967302.7, 7u},
                      // Negative values truncate toward zero and keep their low bits.
                      UnsignedCase{-0.4, 0u}, UnsignedCase{-0.6, 0u},
                      UnsignedCase{-2.7, 0xFFFFFFFEu}, UnsignedCase{-1.5, 0xFFFFFFFFu},
                      UnsignedCase{kNaN, 0u}, UnsignedCase{kInf, 0u}, UnsignedCase{1e300, 0u}));

TEST(SaturateCast, UnsignedCharTable)
{
    struct Case {
        double x;
        unsigned char expected;
    };
    const Case cases[] = {{255.4, 255}, {254.5, 255}, {254.49, 254}, {-0.1, 0},   {0.0, 0},
                          {0.5, 1},     {255.0, 255}, {255.5, 255},  {1e9, 255},  {-1e9, 0},
                          {kInf, 255},  {-kInf, 0},   {kNaN, 0},     {127.5, 128}};
    for (const Case& c : cases) {
        EXPECT_EQ(zelk::saturate_cast<unsigned char>(c.x), c.expected) << "x = " << c.x;
    }
}

TEST(SaturateCast, UnsignedShortTable)
{
    struct Case {
        double x;
        unsigned short expected;
    };
    const Case cases[] = {{65535.4, 65535}, {65534.5, 65535}, {65534.49, 65534}, {-0.1, 0},
                          {65536.0, 65535}, {1.5, 2},         {kInf, 65535},     {-kInf, 0},
                          {kNaN, 0},        {300.0, 300}};
    for (const Case& c : cases) {
        EXPECT_EQ(zelk::saturate_cast<unsigned short>(c.x), c.expected) << "x = " << c.x;
    }
}

// The bounded forms, one table per type with the type's own bounds and with narrower ones.
template <typename T> struct BoundedCase {
    double x;
    T max;
    T min;
    T expected;
};

template <typename T>
void expect_bounded(const BoundedCase<T>* cases, std::size_t count, const char* type)
{
    for (std::size_t i = 0; i < count; ++i) {
        const BoundedCase<T>& c = cases[i];
        EXPECT_EQ(zelk::saturate_cast<T>(c.x, c.max, c.min), c.expected)
            << type << ": x = " << c.x << ", max = " << +c.max << ", min = " << +c.min;
    }
}

TEST(SaturateCastBounded, UnsignedTypes)
{
    const BoundedCase<unsigned char> u8[] = {
        {300.0, 200, 10, 200}, {5.0, 200, 10, 10},   {100.5, 200, 10, 101}, {199.6, 200, 10, 200},
        {200.4, 200, 10, 200}, {-3.0, 255, 0, 0},    {kNaN, 255, 0, 0},     {kNaN, 200, 10, 0},
        {254.5, 255, 0, 255},  {9.9999, 200, 10, 10}};
    expect_bounded(u8, std::size(u8), "unsigned char");

    const BoundedCase<unsigned short> u16[] = {{70000.0, 65535, 0, 65535},
                                               {-1.0, 65535, 0, 0},
                                               {1000.5, 4095, 0, 1001},
                                               {5000.0, 4095, 0, 4095},
                                               {kNaN, 65535, 0, 0}};
    expect_bounded(u16, std::size(u16), "unsigned short");

    const BoundedCase<unsigned int> u32[] = {
        {4294967295.4, 4294967295u, 0u, 4294967295u},  // above the largest value
        {4294967294.6, 4294967295u, 0u, 4294967295u},
        {4294967294.4, 4294967295u, 0u, 4294967294u},
        {-0.1, 4294967295u, 0u, 0u},
        {0.5, 4294967295u, 0u, 1u},
        {kNaN, 4294967295u, 0u, 0u},
        {kInf, 4294967295u, 0u, 4294967295u}};
    expect_bounded(u32, std::size(u32), "unsigned int");
}

TEST(SaturateCastBounded, SignedTypes)
{
    const BoundedCase<char> s8[] = {
        {-2.5, 127, -128, -3},    {2.5, 127, -128, 3},       {127.4, 127, -128, 127},
        {126.6, 127, -128, 127},  {-128.6, 127, -128, -128}, {-127.6, 127, -128, -128},
        {-0.5, 127, -128, -1},    {-0.4, 127, -128, 0},      {kNaN, 127, -128, 0},
        {-kInf, 127, -128, -128}, {50.0, 20, -20, 20},       {-50.0, 20, -20, -20}};
    expect_bounded(s8, std::size(s8), "char");

    const BoundedCase<short> s16[] = {{-32768.6, 32767, -32768, -32768},
                                      {32767.6, 32767, -32768, 32767},
                                      {-2.5, 32767, -32768, -3},
                                      {kNaN, 32767, -32768, 0},
                                      {1e10, 32767, -32768, 32767}};
    expect_bounded(s16, std::size(s16), "short");

    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const BoundedCase<int> s32[] = {
        {kNaN, kMax, kMin, kMin},          {2147483647.6, kMax, kMin, kMax},
        {2147483646.6, kMax, kMin, kMax},  {-2147483648.4, kMax, kMin, kMin},
        {-2147483647.6, kMax, kMin, kMin}, {-2.5, kMax, kMin, -3},
        {-1e300, kMax, kMin, kMin},        {kInf, kMax, kMin, kMax}};
    expect_bounded(s32, std::size(s32), "int");
}

TEST(Clamp, DoubleBounds)
{
    EXPECT_EQ(zelk::clamp(5.0, 3.0, 1.0), 3.0);
    EXPECT_EQ(zelk::clamp(0.0, 3.0, 1.0), 1.0);
    EXPECT_EQ(zelk::clamp(2.25, 3.0, 1.0), 2.25);
    EXPECT_EQ(zelk::clamp(3.0, 3.0, 1.0), 3.0);
    constexpr double kMaxDouble = std::numeric_limits<double>::max();
    EXPECT_EQ(zelk::clamp(kInf, kMaxDouble, -kMaxDouble), kMaxDouble);
    EXPECT_EQ(zelk::clamp(-kInf, kMaxDouble, -kMaxDouble), -kMaxDouble);
    EXPECT_TRUE(std::isnan(zelk::clamp(kNaN, kMaxDouble, -kMaxDouble)));
}

TEST(Clamp, FloatBoundsGiveFloats)
{
    constexpr float kMaxFloat = std::numeric_limits<float>::max();
    static_assert(std::is_same_v<decltype(zelk::clamp(1.0, kMaxFloat, -kMaxFloat)), float>);
    static_assert(std::is_same_v<decltype(zelk::clamp(1.0, 2.0, -2.0)), double>);
    EXPECT_EQ(zelk::clamp(1e39, kMaxFloat, -kMaxFloat), kMaxFloat);
    EXPECT_EQ(zelk::clamp(-kInf, kMaxFloat, -kMaxFloat), -kMaxFloat);
    EXPECT_TRUE(std::isnan(zelk::clamp(kNaN, kMaxFloat, -kMaxFloat)));
    EXPECT_EQ(zelk::clamp(0.1, kMaxFloat, -kMaxFloat), 0.1f);
    EXPECT_EQ(zelk::clamp(7.0, 2.5f, -2.5f), 2.5f);
    EXPECT_EQ(zelk::clamp(-7.0, 2.5f, -2.5f), -2.5f);
}

TEST(IsNear, ToleranceAndNaN)
{
    const double eps = zelk::DOUBLE_TOLERANCE;
    EXPECT_EQ(eps, std::ldexp(1.0, -52));
    EXPECT_TRUE(zelk::is_near(1.0, 1.0 + eps, eps));
    EXPECT_FALSE(zelk::is_near(1.0, 1.0 + 2 * eps, eps));
    EXPECT_TRUE(zelk::is_near(0.0, -0.0, 0.0));
    EXPECT_TRUE(zelk::is_near(90.0, 90.0 - eps, eps));
    EXPECT_FALSE(zelk::is_near(kNaN, kNaN, 1.0));
    EXPECT_FALSE(zelk::is_near(kNaN, 0.0, kInf));
    EXPECT_FALSE(zelk::is_near(kInf, kInf, 1.0));
}

TEST(IntPower, Table)
{
    struct Case {
        int base;
        unsigned int count;
        int expected;
    };
    const Case cases[] = {{2, 0, 1},
                          {0, 0, 1},
                          {2, 10, 1024},
                          {33, 3, 35937},
                          {-3, 3, -27},
                          {-3, 4, 81},
                          {17, 1, 17},
                          {0, 5, 0},
                          {2, 31, -2147483647 - 1},  // wraps in 32 bits
                          {2, 32, 0},
                          {3, 21, static_cast<int>(10460353203LL & 0xFFFFFFFF)}};
    for (const Case& c : cases) {
        EXPECT_EQ(zelk::int_power(c.base, c.count), c.expected) << c.base << " ^ " << c.count;
    }
}

}  // namespace

namespace {

// Sweeps on a grid of quarters (ties included) against references built from floor.
TEST(RoundingSweep, HalfAwayIsTheSignTimesFloorOfMagnitudePlusHalf)
{
    for (int q = -4000; q <= 4000; ++q) {
        const double x = q * 0.25;
        const double magnitude = std::floor(std::fabs(x) + 0.5);
        const int expected = static_cast<int>(x < 0 ? -magnitude : magnitude);
        ASSERT_EQ(zelk::round_half_away(x), expected) << "x = " << x;
    }
}

TEST(RoundingSweep, SaturateCastToBytesAgainstFloor)
{
    for (int q = -40; q <= 1100; ++q) {
        const double x = q * 0.25;
        const unsigned char expected =
            x < 0 ? 0 : (x > 255 ? 255 : static_cast<unsigned char>(std::floor(x + 0.5)));
        ASSERT_EQ(zelk::saturate_cast<unsigned char>(x), expected) << "x = " << x;
        ASSERT_EQ(zelk::saturate_cast<unsigned char>(x, 255, 0), expected) << "x = " << x;
    }
}

TEST(RoundingSweep, SaturateCastToSignedBytesAgainstFloor)
{
    for (int q = -600; q <= 600; ++q) {
        const double x = q * 0.25;
        const double magnitude = std::floor(std::fabs(x) + 0.5);
        const double rounded = x < 0 ? -magnitude : magnitude;
        const char expected =
            x < -128 ? -128 : (x > 127 ? 127 : static_cast<char>(static_cast<int>(rounded)));
        ASSERT_EQ(zelk::saturate_cast<char>(x, 127, -128), expected) << "x = " << x;
    }
}

}  // namespace
