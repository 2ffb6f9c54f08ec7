// ZELK_Matrix: shape changes, multiplication against a naive product, rotation (exact at right
// angles, the formula elsewhere), inversion against hand-worked inverses and its refusals, and
// every allocation failing in turn through the counting memory manager.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "zelk_failuresweep.h"
#include "zelk_fixedrealimpl.h"
#include "zelk_matrix.h"
#include "zelk_matrixtestmanager.h"
#include "zelk_status.h"

namespace zelk_matrix_test {
namespace {

using zelk::ZELK_Matrix;
using zelk::ZELK_Status;

// A plain row-major copy of a matrix, for comparisons and messages.
struct Dense {
    // The values hold rows x columns elements, one row after another; in a 2 x 3 matrix the
    // element (1, 2) is values[5].
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    std::vector<double> values;

    // There is no range check here, so callers must stay within the shape, and values must already
    // be filled.
    double at(std::uint32_t r, std::uint32_t c) const { return values[r * columns + c]; }
};

Dense dense(std::uint32_t rows, std::uint32_t columns, std::initializer_list<double> values)
{
    // The list is taken as it is; its length must be rows x columns, and nothing here checks that.
    return Dense{rows, columns, std::vector<double>(values)};
}

Dense dense(const ZELK_Matrix<double>& m)
{
    // The values start empty and are appended row by row, which yields the layout that at()
    // expects. An empty matrix gives an empty Dense, and its storage is never read.
    Dense d{m.rows(), m.columns(), {}};
    for (std::uint32_t r = 0; r < m.rows(); ++r) {
        for (std::uint32_t c = 0; c < m.columns(); ++c) {
            d.values.push_back(m.at(r, c));
        }
    }
    return d;
}

bool fill(ZELK_Matrix<double>& m, const Dense& d)
{
    // A failed allocation is passed on as false and not asserted, because the sweep at the end of
    // the tests makes this call fail on purpose.
    if (!m.resize(d.rows, d.columns)) {
        return false;
    }
    // resize() does not promise cleared elements, so every one is written here.
    for (std::uint32_t r = 0; r < d.rows; ++r) {
        for (std::uint32_t c = 0; c < d.columns; ++c) {
            m.at(r, c) = d.at(r, c);
        }
    }
    return true;
}

Dense naive_product(const Dense& a, const Dense& b)
{
    // One factor is widened before the multiplication, so the element count is formed in size_t.
    Dense p{a.rows, b.columns, std::vector<double>(std::size_t{a.rows} * b.columns, 0.0)};
    for (std::uint32_t i = 0; i < a.rows; ++i) {
        for (std::uint32_t j = 0; j < b.columns; ++j) {
            // The terms are added from k = 0 upwards. Where values are not exact in binary, a
            // comparison without tolerance relies on the tested product rounding its sums in the
            // same way.
            double sum = 0.0;
            for (std::uint32_t k = 0; k < a.columns; ++k) {
                sum += a.at(i, k) * b.at(k, j);
            }
            p.values[i * p.columns + j] = sum;
        }
    }
    return p;
}

// Empty when equal; else the shape or the first differing element.
std::string difference(const Dense& actual, const Dense& expected, double tolerance = 0.0)
{
    std::ostringstream out;
    // 17 significant digits are enough to tell any two different doubles apart, so a message never
    // shows two equal numbers for a mismatch.
    out.precision(17);
    // The shape is settled first, because the loop below uses the actual shape to index both
    // matrices.
    if (actual.rows != expected.rows || actual.columns != expected.columns) {
        out << "shape " << actual.rows << " x " << actual.columns << ", expected " << expected.rows
            << " x " << expected.columns;
        return out.str();
    }
    for (std::uint32_t r = 0; r < actual.rows; ++r) {
        for (std::uint32_t c = 0; c < actual.columns; ++c) {
            const double a = actual.at(r, c);
            const double e = expected.at(r, c);
            // Exact comparison treats 0.0 and -0.0 as equal, which the rotation tests need, since
            // negating a zero sine gives -0.0. A NaN fails either way, as both comparisons are
            // false for it.
            const bool same = tolerance == 0.0 ? a == e : std::fabs(a - e) <= tolerance;
            if (!same) {
                out << actual.rows << " x " << actual.columns << ": element (" << r << ", " << c
                    << ") is " << a << ", expected " << e;
                return out.str();
            }
        }
    }
    return {};
}

Dense identity(std::uint32_t n)
{
    Dense d{n, n, std::vector<double>(std::size_t{n} * n, 0.0)};
    for (std::uint32_t i = 0; i < n; ++i) {
        // The diagonal elements lie n + 1 apart in the row-major array.
        d.values[i * n + i] = 1.0;
    }
    return d;
}

// The ledger belongs to the fixture, so it outlives the managers and matrices, which are locals of
// each test body.
class ZelkMatrix : public testing::Test {
protected:
    // Runs after those locals are destroyed, so a block still live here was not given back by any
    // of them.
    void TearDown() override { EXPECT_EQ(ledger.live_count(), 0u) << "memory left behind"; }

    zelk_test::AllocationLedger ledger;
};

TEST_F(ZelkMatrix, NewMatrixIsEmptyAndResizeReallocatesOnlyForANewCount)
{
    Manager manager(ledger);
    ZELK_Matrix<double> m(&manager);
    EXPECT_EQ(m.rows(), 0u);
    EXPECT_EQ(m.columns(), 0u);
    EXPECT_FALSE(m.has_storage());

    // Counted after the manager and the matrix are constructed, so only what resize() allocates is
    // measured.
    const std::size_t before = ledger.allocation_count();
    ASSERT_TRUE(m.resize(2, 3));
    EXPECT_EQ(ledger.allocation_count(), before + 1);
    const double* storage = m.data();
    // Element (1, 2) of a 2 x 3 matrix has index 1 x 3 + 2 = 5. After the change to 3 x 2 the same
    // index is element (2, 1), as 2 x 2 + 1 = 5, and that is where the value is found again below.
    m.at(1, 2) = 7.5;

    ASSERT_TRUE(m.resize(3, 2));  // same count: same array, contents kept as they lie
    EXPECT_EQ(ledger.allocation_count(), before + 1);
    EXPECT_EQ(m.data(), storage);
    EXPECT_EQ(m.rows(), 3u);
    EXPECT_EQ(m.columns(), 2u);
    EXPECT_EQ(m.at(2, 1), 7.5);

    // 16 elements instead of 6 need a new array.
    ASSERT_TRUE(m.resize(4, 4));
    EXPECT_EQ(ledger.allocation_count(), before + 2);
    m.zero();
    EXPECT_EQ(difference(dense(m), Dense{4, 4, std::vector<double>(16, 0.0)}), "");
}

TEST_F(ZelkMatrix, CreateCopiesAndDestroyGivesEverythingBack)
{
    Manager manager(ledger);
    ZELK_Matrix<double> source(&manager);
    const Dense values = dense(2, 2, {1.0, -2.0, 3.5, 4.0});
    ASSERT_TRUE(fill(source, values));

    // create() allocates the matrix object as well as its elements, so the copy has to be ended
    // with destroy(); the fixture's final check would notice either block left behind.
    ZELK_Matrix<double>* copy = ZELK_Matrix<double>::create(&manager, source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->data(), source.data());
    EXPECT_EQ(difference(dense(*copy), values), "");
    EXPECT_TRUE(copy->destroy());

    // A matrix without storage can be copied too: the result is a real object that has no storage
    // either.
    ZELK_Matrix<double> empty(&manager);
    ZELK_Matrix<double>* empty_copy = ZELK_Matrix<double>::create(&manager, empty);
    ASSERT_NE(empty_copy, nullptr);
    EXPECT_FALSE(empty_copy->has_storage());
    EXPECT_TRUE(empty_copy->destroy());
}

TEST_F(ZelkMatrix, MultiplyMatchesTheNaiveProductOverShapes)
{
    Manager manager(ledger);
    // The fixed seed repeats the same inputs on every run, so a failure can be reproduced.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> value(-40, 40);
    for (std::uint32_t n : {1u, 2u, 3u, 5u}) {
        for (std::uint32_t k : {1u, 3u, 4u}) {
            for (std::uint32_t m : {1u, 2u, 3u}) {
                Dense a{n, k, {}}, b{k, m, {}};
                for (std::uint32_t i = 0; i < n * k; ++i) {
                    // The factors are multiples of 1/4 and 1/8 with small magnitudes, so products
                    // and sums are exact in double and can be compared without tolerance.
                    a.values.push_back(value(random) * 0.25);
                }
                for (std::uint32_t i = 0; i < k * m; ++i) {
                    b.values.push_back(value(random) * 0.125);
                }
                ZELK_Matrix<double> ma(&manager), mb(&manager), result(&manager);
                ASSERT_TRUE(fill(ma, a) && fill(mb, b));
                // The result needs some storage before multiply() will accept it, but not the
                // right shape; multiply() changes 1 x 1 to n x m itself.
                ASSERT_TRUE(result.resize(1, 1));
                ASSERT_TRUE(result.multiply(ma, mb));
                EXPECT_EQ(difference(dense(result), naive_product(a, b)), "")
                    << n << " x " << k << " times " << k << " x " << m;
            }
        }
    }
}

TEST_F(ZelkMatrix, MultiplyRefusesMismatchedShapesAndAResultWithoutStorage)
{
    Manager manager(ledger);
    ZELK_Matrix<double> a(&manager), b(&manager), result(&manager);
    ASSERT_TRUE(fill(a, dense(2, 3, {1, 2, 3, 4, 5, 6})));
    ASSERT_TRUE(fill(b, dense(2, 2, {1, 0, 0, 1})));
    EXPECT_FALSE(result.multiply(a, a));  // no storage yet
    ASSERT_TRUE(result.resize(2, 2));
    EXPECT_FALSE(result.multiply(a, b));  // 3 columns against 2 rows
    // The left operand is the identity, so the product equals the right one, and the result has to
    // grow from 2 x 2 to 2 x 3.
    EXPECT_TRUE(result.multiply(b, a));
    EXPECT_EQ(difference(dense(result), dense(2, 3, {1, 2, 3, 4, 5, 6})), "");
    // Mismatched shapes are told by the return value alone; the manager's status stays at success.
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
}

TEST_F(ZelkMatrix, MultiplyWithItselfAsOperandUsesACopy)
{
    Manager manager(ledger);
    ZELK_Matrix<double> m(&manager), other(&manager);
    // Writing straight into an operand would spoil later elements. For m x m the first result, 7,
    // would replace the 1, and the next element would become 7 x 2 + 2 x 4 = 22 instead of 10.
    const Dense a = dense(2, 2, {1, 2, 3, 4});
    const Dense b = dense(2, 2, {0, 1, -1, 2});
    ASSERT_TRUE(fill(m, a) && fill(other, b));
    ASSERT_TRUE(m.multiply(m, m));
    EXPECT_EQ(difference(dense(m), naive_product(a, a)), "");
    // The previous product has overwritten m, so it is filled again before each way of sharing an
    // operand: both sides, the right side and the left side.
    ASSERT_TRUE(fill(m, a));
    ASSERT_TRUE(m.multiply(other, m));
    EXPECT_EQ(difference(dense(m), naive_product(b, a)), "");
    ASSERT_TRUE(fill(m, a));
    ASSERT_TRUE(m.multiply(m, other));
    EXPECT_EQ(difference(dense(m), naive_product(a, b)), "");
}

TEST_F(ZelkMatrix, FixedPointMatricesMultiplyWithQ12Products)
{
    using Q12 = zelk::ZELK_FixedRealImpl<int, 12>;
    Manager manager(ledger);
    ZELK_Matrix<Q12> a(&manager), b(&manager), result(&manager);
    ASSERT_TRUE(a.resize(1, 2) && b.resize(2, 1) && result.resize(1, 1));
    // 0.5 and 0.25 become the raw values 2048 and 1024. The second pair, -3 and 3, shows the
    // floor: truncation would make its product 0 and the sum 512.
    a.at(0, 0) = Q12(0.5);
    a.at(0, 1) = Q12::from_raw(-3);
    b.at(0, 0) = Q12(0.25);
    b.at(1, 0) = Q12::from_raw(3);
    ASSERT_TRUE(result.multiply(a, b));
    // floor(2048 x 1024 / 4096) + floor(-9 / 4096) = 512 - 1
    EXPECT_EQ(result.at(0, 0).raw(), 511);
    result.zero();
    EXPECT_EQ(result.at(0, 0).raw(), 0);
}

// The angle with the cosine and sine expected in the matrix R, given separately so that right
// angles can be listed with exact zeros and ones.
struct RotateCase {
    double degrees;
    double cos;
    double sin;
    friend std::ostream& operator<<(std::ostream& out, const RotateCase& c)
    {
        return out << c.degrees << " degrees";
    }
};

class ZelkMatrixRotate : public ZelkMatrix, public testing::WithParamInterface<RotateCase> {};

// Rotation of the identity gives R = [[cos t, -sin t, 0], [sin t, cos t, 0], [0, 0, 1]].
TEST_P(ZelkMatrixRotate, OfTheIdentity)
{
    const RotateCase c = GetParam();
    Manager manager(ledger);
    ZELK_Matrix<double> m(&manager);
    // R times the identity is R, so the result shows the rotation matrix itself.
    ASSERT_TRUE(fill(m, identity(3)));
    ASSERT_TRUE(m.rotate(c.degrees));
    const Dense expected = dense(3, 3, {c.cos, -c.sin, 0.0, c.sin, c.cos, 0.0, 0.0, 0.0, 1.0});
    EXPECT_EQ(difference(dense(m), expected), "");
}

// Turns degrees into radians. The expected values are compared without tolerance, so they must be
// formed from the same angle in the same way as in the tested code.
constexpr double kRadian = 0.017453292519943295;

// The angle turned is d = 360 - t, brought into one full circle. For t = 30 it is 330, whose
// cosine is that of 30 and whose sine has the opposite sign; for t = -45 it is 405, which becomes
// 45. Angles such as 450 and -720 show that several full turns are taken off.
INSTANTIATE_TEST_SUITE_P(
    Angles, ZelkMatrixRotate,
    testing::Values(RotateCase{0.0, 1.0, 0.0}, RotateCase{90.0, 0.0, 1.0},
                    RotateCase{180.0, -1.0, 0.0}, RotateCase{270.0, 0.0, -1.0},
                    RotateCase{-90.0, 0.0, -1.0}, RotateCase{360.0, 1.0, 0.0},
                    RotateCase{-720.0, 1.0, 0.0}, RotateCase{450.0, 0.0, 1.0},
                    // 360 - t rounds to 360: exact
                    RotateCase{1e-17, 1.0, 0.0}, RotateCase{-1e-17, 1.0, 0.0},
                    // one step off a right angle is no longer within 2^-52 of it
                    RotateCase{std::nextafter(180.0, 0.0),
                               std::cos((360.0 - std::nextafter(180.0, 0.0)) * kRadian),
                               -std::sin((360.0 - std::nextafter(180.0, 0.0)) * kRadian)},
                    // elsewhere: cos and sin of d = (360 - t) in radians, R's sine negated
                    RotateCase{30.0, std::cos(330.0 * kRadian), -std::sin(330.0 * kRadian)},
                    RotateCase{-45.0, std::cos(45.0 * kRadian), -std::sin(45.0 * kRadian)},
                    RotateCase{100.0, std::cos(260.0 * kRadian), -std::sin(260.0 * kRadian)}));

TEST_F(ZelkMatrix, RotateMinus90EqualsRotate270AndFourQuarterTurnsAreTheIdentity)
{
    Manager manager(ledger);
    ZELK_Matrix<double> a(&manager), b(&manager);
    // Each column is one point (x, y, 1): here (3, 7) and (-1.5, 2). Turned by -90 degrees they
    // become (7, -3) and (2, 1.5), which are the columns expected below.
    const Dense points = dense(3, 2, {3.0, -1.5, 7.0, 2.0, 1.0, 1.0});
    ASSERT_TRUE(fill(a, points) && fill(b, points));
    ASSERT_TRUE(a.rotate(-90.0));
    ASSERT_TRUE(b.rotate(270.0));
    EXPECT_EQ(difference(dense(a), dense(b)), "");
    // Clockwise on screen (y down): (x, y) goes to (-y, x).
    EXPECT_EQ(difference(dense(b), dense(3, 2, {7.0, 2.0, -3.0, 1.5, 1.0, 1.0})), "");
    // At right angles R holds only 0, 1 and -1, so turning back restores the points without any
    // rounding error.
    ASSERT_TRUE(a.rotate(90.0));
    EXPECT_EQ(difference(dense(a), points), "");
    // Four quarter turns must return b to the state it has now, which is the one after its 270
    // degrees and not the original points.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(b.rotate(90.0));
    }
    EXPECT_EQ(difference(dense(b), dense(3, 2, {7.0, 2.0, -3.0, 1.5, 1.0, 1.0})), "");
}

TEST_F(ZelkMatrix, RotateMultipliesOnTheLeft)
{
    Manager manager(ledger);
    ZELK_Matrix<double> m(&manager);
    // A shift by (5, -2) makes the order visible: with R on the left the shift is rotated too,
    // while with R on the right the last column would still read 5, -2, 1.
    const Dense translate = dense(3, 3, {1, 0, 5, 0, 1, -2, 0, 0, 1});
    ASSERT_TRUE(fill(m, translate));
    ASSERT_TRUE(m.rotate(33.0));
    // 360 - 33 = 327. The signs in r look reversed because the sine of d is the negative of the
    // sine of t.
    const double c = std::cos(327.0 * kRadian), s = std::sin(327.0 * kRadian);
    const Dense r = dense(3, 3, {c, s, 0, -s, c, 0, 0, 0, 1});
    EXPECT_EQ(difference(dense(m), naive_product(r, translate)), "");
}

TEST_F(ZelkMatrix, RotateNeedsThreeRowsAndEndsForNonFiniteAngles)
{
    Manager manager(ledger);
    ZELK_Matrix<double> m(&manager);
    EXPECT_FALSE(m.rotate(90.0));  // no storage
    ASSERT_TRUE(fill(m, identity(2)));
    EXPECT_FALSE(m.rotate(90.0));  // R is 3 x 3
    ASSERT_TRUE(fill(m, identity(3)));
    // Such angles are not refused: the call succeeds and the elements become NaN. That it returns
    // at all is part of the test, since taking off full turns one by one would never bring an
    // infinite angle into range.
    for (double t :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        EXPECT_TRUE(m.rotate(t));
        EXPECT_TRUE(std::isnan(m.at(0, 0))) << t;
    }
}

// A matrix and its inverse as worked out by hand. A case that leaves out the tolerance is compared
// exactly, which is right only if no step of the elimination has to round.
struct InverseCase {
    const char* name;
    Dense m;
    Dense inverse;
    double tolerance = 0.0;  // 0: exact (every step is exact in binary)
    friend std::ostream& operator<<(std::ostream& out, const InverseCase& c)
    {
        return out << c.name;
    }
};

class ZelkMatrixInverse : public ZelkMatrix, public testing::WithParamInterface<InverseCase> {};

TEST_P(ZelkMatrixInverse, MatchesTheHandWorkedInverse)
{
    const InverseCase& c = GetParam();
    Manager manager(ledger);
    ZELK_Matrix<double> m(&manager), result(&manager);
    ASSERT_TRUE(fill(m, c.m));
    // As with multiply(), the result must already have storage, and takes the operand's shape
    // during the call; the 3 x 3 cases start from this 2 x 2.
    ASSERT_TRUE(result.resize(2, 2));
    ASSERT_TRUE(result.inverse(m));
    EXPECT_EQ(difference(dense(result), c.inverse, c.tolerance), "");
    // The elimination has to work on a copy, because the operand must come out unchanged.
    EXPECT_EQ(difference(dense(m), c.m), "") << "the operand changed";
}

// The cases "exchange", "pivot below" and "quarter turn" have a zero in the upper left corner, so
// they can be solved only by exchanging rows. In "block" the larger 3 is taken as pivot before the
// 1, and dividing by 3 is not exact in binary, hence its tolerance.
INSTANTIATE_TEST_SUITE_P(
    Matrices, ZelkMatrixInverse,
    testing::Values(
        InverseCase{"diagonal", dense(3, 3, {2, 0, 0, 0, 4, 0, 0, 0, 8}),
                    dense(3, 3, {0.5, 0, 0, 0, 0.25, 0, 0, 0, 0.125})},
        InverseCase{"exchange", dense(2, 2, {0, 1, 1, 0}), dense(2, 2, {0, 1, 1, 0})},
        InverseCase{"unit determinant", dense(2, 2, {2, 1, 1, 1}), dense(2, 2, {1, -1, -1, 2})},
        InverseCase{"translation", dense(3, 3, {1, 0, 3, 0, 1, -5, 0, 0, 1}),
                    dense(3, 3, {1, 0, -3, 0, 1, 5, 0, 0, 1})},
        InverseCase{"pivot below", dense(3, 3, {0, 2, 0, 1, 0, 0, 0, 0, 4}),
                    dense(3, 3, {0, 1, 0, 0.5, 0, 0, 0, 0, 0.25})},
        InverseCase{"quarter turn", dense(3, 3, {0, -1, 0, 1, 0, 0, 0, 0, 1}),
                    dense(3, 3, {0, 1, 0, -1, 0, 0, 0, 0, 1})},
        InverseCase{"block", dense(3, 3, {1, 2, 0, 3, 4, 0, 0, 0, 2}),
                    dense(3, 3, {-2, 1, 0, 1.5, -0.5, 0, 0, 0, 0.5}), 1e-15},  // pivot 3
        InverseCase{"scale and shear", dense(3, 3, {2, 2, 0, 0, 4, 8, 0, 0, 1}),
                    dense(3, 3, {0.5, -0.25, 2, 0, 0.25, -2, 0, 0, 1})}));

TEST_F(ZelkMatrix, InverseTimesMatrixIsNearTheIdentityForRandomMatrices)
{
    Manager manager(ledger);
    std::mt19937 random(777);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    for (std::uint32_t n = 2; n <= 6; ++n) {
        for (int trial = 0; trial < 20; ++trial) {
            Dense a{n, n, {}};
            for (std::uint32_t i = 0; i < n * n; ++i) {
                a.values.push_back(value(random));
            }
            for (std::uint32_t i = 0; i < n; ++i) {
                // The shift alternates in sign along the diagonal, so pivots of both signs occur,
                // and every diagonal element has a magnitude of at least 15.
                a.values[i * n + i] += 25.0 * (i % 2 == 0 ? 1 : -1);  // well conditioned
            }
            ZELK_Matrix<double> m(&manager), inv(&manager);
            ASSERT_TRUE(fill(m, a) && inv.resize(n, n));
            ASSERT_TRUE(inv.inverse(m));
            // The check multiplies a by the computed inverse. These divisions do round, so the
            // product is compared with the identity within 1e-12.
            EXPECT_EQ(difference(naive_product(a, dense(inv)), identity(n), 1e-12), "")
                << "n = " << n << ", trial " << trial;
        }
    }
}

TEST_F(ZelkMatrix, InverseRefusals)
{
    Manager manager(ledger);
    ZELK_Matrix<double> singular(&manager), result(&manager), small(&manager), empty(&manager),
        wide(&manager), good(&manager);
    // The second row is twice the first, so elimination leaves no usable pivot in one column.
    ASSERT_TRUE(fill(singular, dense(3, 3, {1, 2, 3, 2, 4, 6, 0, 1, 1})));
    ASSERT_TRUE(fill(result, dense(2, 2, {9, 9, 9, 9})));
    EXPECT_FALSE(result.inverse(singular));
    // A refused inversion must leave both the shape and the elements of the result alone, so
    // nothing may be written there before the last pivot is accepted.
    EXPECT_EQ(difference(dense(result), dense(2, 2, {9, 9, 9, 9})), "") << "result changed";

    // The 1 x 1 matrix 4 does have an inverse, 0.25, but a result with one row is refused all the
    // same.
    ASSERT_TRUE(fill(small, dense(1, 1, {4})));
    ZELK_Matrix<double> one_by_one(&manager);
    ASSERT_TRUE(fill(one_by_one, dense(1, 1, {2})));
    EXPECT_FALSE(one_by_one.inverse(small));  // fewer than 2 rows in the result
    EXPECT_FALSE(empty.inverse(singular));    // no storage in the result
    EXPECT_FALSE(result.inverse(empty));      // no storage in the operand
    ASSERT_TRUE(fill(wide, dense(2, 3, {1, 0, 0, 0, 1, 0})));
    EXPECT_FALSE(result.inverse(wide));  // not square

    // A pivot of magnitude 2^-52 is refused, 2^-51 is not.
    ASSERT_TRUE(fill(good, dense(2, 2, {std::ldexp(1.0, -52), 0, 0, 1})));
    EXPECT_FALSE(result.inverse(good));
    ASSERT_TRUE(fill(good, dense(2, 2, {std::ldexp(1.0, -51), 0, 0, 1})));
    EXPECT_TRUE(result.inverse(good));
    EXPECT_EQ(difference(dense(result), dense(2, 2, {std::ldexp(1.0, 51), 0, 0, 1})), "");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Every ordered comparison with NaN is false, so a test that only asks whether the pivot is at
    // or below the limit would let it through; the refusal has to cover this case too.
    ASSERT_TRUE(fill(good, dense(2, 2, {nan, 0, 0, 1})));
    EXPECT_FALSE(result.inverse(good));
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS) << "refusals report nothing";
}

TEST_F(ZelkMatrix, InverseOfItself)
{
    Manager manager(ledger);
    ZELK_Matrix<double> m(&manager);
    ASSERT_TRUE(fill(m, dense(2, 2, {2, 1, 1, 1})));
    // Operand and result are the same object, so the elements must be read before the result is
    // written over them.
    ASSERT_TRUE(m.inverse(m));
    EXPECT_EQ(difference(dense(m), dense(2, 2, {1, -1, -1, 2})), "");
}

TEST_F(ZelkMatrix, HugeShapesAreRefusedAsMemoryTheManagerCannotGive)
{
    Manager manager(ledger);
    ZELK_Matrix<double> m(&manager);
    // The element count wraps to 0 in 32 bits, so it has to be caught before it can pass for an
    // empty matrix.
    EXPECT_FALSE(m.resize(0x10000, 0x10000));  // 2^32 elements
    EXPECT_FALSE(m.has_storage());
    EXPECT_EQ(manager.status().code(), ZELK_Status::ERROR_MEMORY);
    EXPECT_STREQ(manager.status().function(), "ZELK_ManagerImpl::allocate()");
    // The failure is reported by the manager's allocate(), with a fixed line number that must stay
    // in step with that code.
    EXPECT_EQ(manager.status().line(), 62);
    // Clears the first failure, so the status checked next belongs to the second call.
    EXPECT_TRUE(manager.reset());
    // Here the element count fits 32 bits and only the size in bytes, 2^29 x 8, does not.
    EXPECT_FALSE(m.resize(0x8000, 0x4000));  // 2^29 doubles: 2^32 bytes
    EXPECT_EQ(manager.status().code(), ZELK_Status::ERROR_MEMORY);
}

// Runs every operation once; every allocation failing in turn must fail cleanly.
bool run_all_operations(Manager& manager)
{
    ZELK_Matrix<double> a(&manager), b(&manager);
    bool ok = fill(a, dense(3, 3, {2, 1, 0, 1, 3, 1, 0, 1, 4}));
    // The call stands before "&& ok" on purpose: it runs even if an earlier step failed, so the
    // later operations also meet matrices left empty or half prepared. With ok in front they would
    // be skipped.
    ok = fill(b, identity(3)) && ok;
    ok = b.rotate(30.0) && ok;
    // The left operand is also the result, so this step includes the allocation for the copy of an
    // operand.
    ok = b.multiply(b, a) && ok;
    ZELK_Matrix<double>* c = ZELK_Matrix<double>::create(&manager, b);
    ok = c != nullptr && ok;
    ok = a.inverse(a) && ok;
    // create() gives null when its memory fails; only then are the steps on c left out. Otherwise
    // c must be destroyed here even if its inversion failed, or it would count as a leak.
    if (c != nullptr) {
        ok = c->inverse(b) && ok;
        c->destroy();
    }
    return ok;
}

TEST_F(ZelkMatrix, EveryAllocationFailingInTurnFailsCleanlyAndLeaksNothing)
{
    std::size_t failed_runs = 0;
    // Repeats the whole run with allocation n failing. The callback returns whether the run
    // completed, which it can do only once n lies beyond the last allocation made.
    zelk_test::sweep_failing_allocations(
        [&](std::size_t n) {
            bool completed = false;
            ledger.restart();
            {
                Manager manager(ledger);
                // Counting starts again after the manager is constructed, so n refers to
                // allocations of the matrix operations and not to any made while setting up the
                // manager.
                ledger.restart();
                ledger.fail_at(n);
                completed = run_all_operations(manager);
                if (!completed) {
                    ++failed_runs;
                    EXPECT_EQ(manager.status().code(), ZELK_Status::ERROR_MEMORY)
                        << "failing at " << n;
                } else {
                    // A run that reports success must not have met a failure: an allocation that
                    // failed without being passed on would show up here.
                    EXPECT_EQ(ledger.failed_count(), 0u) << "completed while failing at " << n;
                }
            }
            // The inner block has ended, so the manager and the matrices are gone and every block
            // must be back, whichever allocation failed.
            EXPECT_EQ(ledger.live_count(), 0u) << "failing at " << n;
            return completed;
        },
        100);
    // Guards the sweep itself: if it stopped early or the operations hardly allocated, the checks
    // above would pass without having tested much.
    EXPECT_GE(failed_runs, 8u) << "every allocation of the run should have failed once";
}

}  // namespace
}  // namespace zelk_matrix_test
