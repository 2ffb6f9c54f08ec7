// Q12 fixed point: the conversion from double, the rounding to an integer, and the products,
// checked against hand-worked values and against a reference built the way the 32-bit code of
// the fixed-point engines forms them (16-bit halves in wrapping 32-bit arithmetic).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "zelk_fixedrealimpl.h"

namespace {

using Q12 = zelk::ZELK_FixedRealImpl<int, 12>;

// An object is its 32-bit raw value and nothing more, and may be copied as plain bytes; a raw
// value of 4096 stands for 1.0.
static_assert(sizeof(Q12) == 4);
static_assert(std::is_trivially_copyable_v<Q12>);
static_assert(Q12::ONE_RAW == 4096);

// An input and the raw value it must convert to. The stream operator lets a failing case print as
// its numbers.
struct FromDoubleCase {
    double x;
    int raw;
    friend std::ostream& operator<<(std::ostream& out, const FromDoubleCase& c)
    {
        return out << c.x << " -> raw " << c.raw;
    }
};

class Q12FromDouble : public ::testing::TestWithParam<FromDoubleCase> {};

TEST_P(Q12FromDouble, Table)
{
    const FromDoubleCase c = GetParam();
    EXPECT_EQ(Q12(c.x).raw(), c.raw) << "x = " << c.x;
}

// Ties are tested on both sides of zero: 2.5 / 4096 gives 3 and -2.5 / 4096 gives -3. At the
// edges, 524287 x 4096 = 2147479552 still fits and -524288 lands exactly on the smallest int,
// while 524288 x 4096 = 2^31 is one too many.
INSTANTIATE_TEST_SUITE_P(
    Values, Q12FromDouble,
    ::testing::Values(
        FromDoubleCase{1.0, 4096}, FromDoubleCase{-1.0, -4096}, FromDoubleCase{0.5 / 4096, 1},
        FromDoubleCase{-0.5 / 4096, -1}, FromDoubleCase{0.0, 0}, FromDoubleCase{-0.0, 0},
        FromDoubleCase{0.49 / 4096, 0}, FromDoubleCase{-0.49 / 4096, 0},
        FromDoubleCase{1.5 / 4096, 2}, FromDoubleCase{-1.5 / 4096, -2},
        FromDoubleCase{2.5 / 4096, 3}, FromDoubleCase{-2.5 / 4096, -3},
        // Rounded, not truncated: 0.298992944 x 4096 = 1224.675...
        FromDoubleCase{0.298992944, 1225}, FromDoubleCase{-0.298992944, -1225},
        FromDoubleCase{0.113991082, 467}, FromDoubleCase{0.25, 1024}, FromDoubleCase{-0.0625, -256},
        FromDoubleCase{1e-300, 0}, FromDoubleCase{524287.0, 2147479552},
        FromDoubleCase{-524288.0, -2147483647 - 1},
        // Out of the raw range: the integer indefinite.
        FromDoubleCase{524288.0, -2147483647 - 1}, FromDoubleCase{1e10, -2147483647 - 1}));

TEST(Q12, RoundedIsHalfUpShiftBy12)
{
    struct Case {
        int raw;
        int expected;
    };
    // Here ties go up, unlike the conversion from double, where they go away from zero: 6144 (1.5)
    // gives 2 but -6144 (-1.5) gives -1. The largest int must give 524288, so adding the half must
    // not wrap into the negative range.
    const Case cases[] = {{0, 0},
                          {2047, 0},
                          {2048, 1},
                          {4095, 1},
                          {6143, 1},
                          {6144, 2},
                          {-2048, 0},
                          {-2049, -1},
                          {-4096, -1},
                          {-6144, -1},
                          {-6145, -2},
                          {255 * 4096 + 2047, 255},
                          {std::numeric_limits<int>::max(), 524288},
                          {std::numeric_limits<int>::min(), -524288}};
    for (const Case& c : cases) {
        EXPECT_EQ(Q12::from_raw(c.raw).rounded(), c.expected) << "raw = " << c.raw;
    }
}

// floor(a x b / 4096) formed from 16-bit halves with 32-bit wrapping arithmetic only.
int reference_product(int a, int b)
{
    // Unsigned copies make overflow in the products and sums below wrap, where signed overflow
    // would be undefined.
    const std::uint32_t ua = static_cast<std::uint32_t>(a);
    const std::uint32_t ub = static_cast<std::uint32_t>(b);
    const std::uint32_t a_low = ua & 0xFFFFu;
    const std::uint32_t b_low = ub & 0xFFFFu;
    // The shift is done on the signed value so that the sign fills the high half: -3 gives
    // 0xFFFFFFFF here and 65533 as its low half.
    const std::uint32_t a_high = static_cast<std::uint32_t>(a >> 16);  // signed high half
    const std::uint32_t b_high = static_cast<std::uint32_t>(b >> 16);
    // With a = a_high x 2^16 + a_low and b likewise, the three partial products carry weights
    // 2^32, 2^16 and 1. Dividing by 2^12 leaves shifts of 20 and 4 to the left and 12 to the
    // right. Only the last term drops bits, which makes the result a floor. For -3 x 3 the middle
    // term is -3 << 4 = -48, the low term is 196599 >> 12 = 47, and the sum is -1.
    const std::uint32_t sum = ((a_high * b_high) << 20) + ((a_high * b_low + a_low * b_high) << 4) +
                              ((a_low * b_low) >> 12);
    return static_cast<int>(sum);
}

TEST(Q12, ProductTable)
{
    struct Case {
        int a;
        int b;
        int expected;
    };
    // The sign pairs tell floor from truncation: 6000 x 7000 / 4096 is 10253.9, so equal signs
    // give 10253 and opposite signs give -10254.
    const Case cases[] = {{4096, 4096, 4096},
                          {2048, 2048, 1024},
                          {3, 3, 0},    // 9 / 4096 floors to 0
                          {-3, 3, -1},  // floor, not truncation
                          {-4096, 2048, -2048},
                          {6000, 7000, 10253},
                          {-6000, 7000, -10254},
                          {-6000, -7000, 10253},
                          {4096, -1, -1},
                          {4095, 1, 0},
                          {1 << 30, 1 << 14, 0},  // 2^32 keeps its low 32 bits
                          {-524288, 4096, -524288}};
    for (const Case& c : cases) {
        EXPECT_EQ((Q12::from_raw(c.a) * Q12::from_raw(c.b)).raw(), c.expected)
            << c.a << " x " << c.b;
    }
}

TEST(Q12, ProductMatchesHalvesReferenceOverASweep)
{
    // The fixed values sit at the edges where the halves or the sign change, such as 65535, 65536
    // and -65537, and at both ends of int.
    std::vector<int> values = {
        0,         1,          -1,      2047,       2048,       4095,
        4096,      -4096,      65535,   65536,      -65536,     -65537,
        123456789, -987654321, 1 << 30, -(1 << 30), 0x7FFFFFFF, -0x7FFFFFFF - 1};
    for (int i = 0; i < 64; ++i) {
        // The multiplier is odd, so the 64 wrapped products are all different, and they spread
        // over both signs.
        values.push_back(static_cast<int>(0x9E3779B9u * static_cast<std::uint32_t>(i + 1)));
    }
    for (int a : values) {
        for (int b : values) {
            ASSERT_EQ((Q12::from_raw(a) * Q12::from_raw(b)).raw(), reference_product(a, b))
                << a << " x " << b;
        }
    }
}

TEST(Q12, SampleProductsSumsAndDifferencesUseTheRawValue)
{
    const Q12 coefficient = Q12::from_raw(1224);
    // A product with a plain int is not shifted back by 12, since only one factor carries the
    // scale: 1224 x 200 stays 244800 in raw units. The int may stand on either side.
    EXPECT_EQ((coefficient * 200).raw(), 244800);
    EXPECT_EQ((200 * coefficient).raw(), 244800);
    EXPECT_EQ((Q12::from_raw(-466) * 255).raw(), -118830);

    // Weights that must sum to exactly one: w1 = 4096 - w0 - w3 - w2.
    const Q12 w0(-0.0703125), w2(0.5859375), w3(-0.0078125);
    // The last weight is what the others leave over, so no rounding of the weights can move the
    // sum off 4096: 4096 + 288 + 32 - 2400 = 2016.
    const Q12 w1 = Q12::from_raw(Q12::ONE_RAW) - w0 - w3 - w2;
    EXPECT_EQ(w0.raw(), -288);
    EXPECT_EQ(w2.raw(), 2400);
    EXPECT_EQ(w3.raw(), -32);
    EXPECT_EQ(w1.raw(), 2016);
    EXPECT_EQ((w0 + w1 + w2 + w3).raw(), 4096);

    // A default-constructed value is zero, so it can serve as an accumulator without being set
    // first.
    Q12 acc;
    EXPECT_EQ(acc.raw(), 0);
    acc += Q12::from_raw(100);
    acc -= Q12::from_raw(250);
    EXPECT_EQ(acc.raw(), -150);
    EXPECT_EQ((-acc).raw(), 150);

    // Wrapping in 32 bits, never undefined.
    EXPECT_EQ((Q12::from_raw(0x7FFFFFFF) + Q12::from_raw(1)).raw(), -0x7FFFFFFF - 1);
    // The smallest int has no positive counterpart in 32 bits, so its negation wraps back to
    // itself.
    EXPECT_EQ((-Q12::from_raw(-0x7FFFFFFF - 1)).raw(), -0x7FFFFFFF - 1);
    EXPECT_EQ((Q12::from_raw(0x10000) * 0x10000).raw(), 0);
}

TEST(Q12, ComparesByRawValue)
{
    // Comparisons see the converted value, not the double it came from, so equal raw values are
    // equal objects.
    EXPECT_EQ(Q12(1.0), Q12::from_raw(4096));
    EXPECT_NE(Q12(1.0), Q12::from_raw(4095));
    EXPECT_LT(Q12::from_raw(-1), Q12::from_raw(0));
    EXPECT_GT(Q12(0.5), Q12(0.25));
}

}  // namespace

namespace {

// Exact multiples of 2^-12 convert to their raw value; halfway values go away from zero.
TEST(Q12Sweep, ExactValuesAndTiesAwayFromZero)
{
    for (int k = -200000; k <= 200000; k += 7) {
        // Dividing by a power of two is exact for these values, so the conversion has nothing to
        // round and must return k itself.
        ASSERT_EQ(Q12(k / 4096.0).raw(), k) << "k = " << k;
        // The tie lies half a step further from zero than k, and must go on to the next integer in
        // that direction: k = 4 tests 4.5 and expects 5, k = -3 tests -3.5 and expects -4.
        const int away = k >= 0 ? k + 1 : k - 1;
        const double half = (k >= 0 ? k + 0.5 : k - 0.5) / 4096.0;
        ASSERT_EQ(Q12(half).raw(), away) << "k = " << k;
    }
}

}  // namespace
