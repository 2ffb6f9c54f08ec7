// Colour matrix through the pipeline: every engine instance against a reference written out
// here (double sums in order, or Q12 raw products), compared exactly, over several shapes and
// widths (below and past whole vectors of pixels), with and without offsets; the front end's
// identity shortcut, the Q12 luma row, the clamps, and every refusal with its report; an
// allocation-failure sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_colormatrix.h"
#include "zelk_colormatrix3x3_8xnbits.h"
#include "zelk_colormatrix8xnbits.h"
#include "zelk_expectrefusal.h"
#include "zelk_header.h"
#include "zelk_rewriteheader.h"
#include "zelk_samplebytes.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_Status;
using zelk_test::PipelineResult;
using zelk_test::TestImage;

// One row per output channel and one column per input channel. The vector m must hold rows x
// columns values, because color_matrix() and reference() index it by those two counts without
// looking at its size.
struct Matrix {
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    std::vector<double> m;  // row-major
};

// Which offset vectors a run passes. The name only labels failure messages.
struct Offsets {
    const char* name;
    bool pre;
    bool post;
};

using zelk_test::from_bytes;
using zelk_test::to_bytes;

// A pipeline of the source and ZELK_ColorMatrix with the given arguments (pre, post null when
// their vector is empty and absent).
zelk_test::BuildStage color_matrix(const Matrix& mx, const std::vector<double>* pre,
                                   const std::vector<double>* post,
                                   const zelk::ZELK_ColorType* type, bool fixed, int front = 0)
{
    // The capture copies the Matrix, so a temporary may be passed for it, but pre, post and type
    // are captured as pointers. The vectors behind them must therefore live until the pipeline has
    // run the stage.
    return [=](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) -> zelk::ZELK_Engine* {
        // The matrix and both vectors are locals of the stage and are gone once it returns the
        // engine. A failed resize or append returns null, which is how an allocation failure
        // leaves this stage.
        zelk::ZELK_Matrix<double> matrix(m);
        if (!matrix.resize(mx.rows, mx.columns))
            return nullptr;
        // A flat copy is enough because both sides are row-major: element (i, j) sits at i x
        // columns + j.
        for (std::uint32_t i = 0; i < mx.rows * mx.columns; ++i)
            matrix.data()[i] = mx.m[i];
        zelk::ZELK_Vector<double> vpre(m), vpost(m);
        if (pre != nullptr)
            for (double x : *pre)
                if (!vpre.push_back(x))
                    return nullptr;
        if (post != nullptr)
            for (double x : *post)
                if (!vpost.push_back(x))
                    return nullptr;
        // Null and empty stay distinct here: a null argument reaches engine() as null, while an
        // empty vector would arrive as a pointer to an empty ZELK_Vector.
        const auto* p = pre != nullptr ? &vpre : nullptr;
        const auto* q = post != nullptr ? &vpost : nullptr;
        // front picks the class under test: 1 the general front end, 2 the 3 x 3 one, and other
        // values ZELK_ColorMatrix. The arguments are the same for the three, so one description of
        // a case can be run through each.
        if (front == 1)
            return zelk::ZELK_ColorMatrix8xNbits(m).engine(in, &matrix, p, q, type, fixed);
        if (front == 2)
            return zelk::ZELK_ColorMatrix3x3_8xNbits(m).engine(in, &matrix, p, q, type, fixed);
        return zelk::ZELK_ColorMatrix(m).engine(in, &matrix, p, q, type, fixed);
    };
}

// --- the reference ------------------------------------------------------------------------

std::int64_t floor_div_4096(std::int64_t a)
{
    // Integer division truncates towards zero, so negative values need the 4095 to round down
    // instead: -1 gives -(4096 / 4096) = -1 where plain division gives 0, -4096 gives -(8191 /
    // 4096) = -1, and -4097 gives -2.
    return a >= 0 ? a / 4096 : -((-a + 4095) / 4096);
}

// Q12 raw value of x, with 12 fraction bits. The product must lie within 32 bits, since the cast
// has no defined result outside them; callers keep out-of-range values away from the reference.
std::int32_t q12_raw(double x)
{
    // Truncation goes towards zero and does not round: 0.298992944 x 4096 = 1224.68 gives 1224,
    // and -0.3 x 4096 = -1228.8 gives -1228.
    return static_cast<std::int32_t>(std::trunc(x * 4096.0));
}

// Turns a finished double sum into a stored sample. Floating samples take a plain conversion;
// integer samples are clamped to 0 .. max and rounded half up. Both comparisons are false for NaN,
// so an integer sample would get the maximum.
template <class T> T store_double(double v)
{
    if constexpr (std::is_floating_point_v<T>) {
        // There is no saturation on this path, so the reference suits only sums within the range
        // of T. The samples -30 .. 297.7 and the coefficients in shapes() stay well inside; sums
        // past the float range have their wanted values written out in a test of their own.
        return static_cast<T>(v);
    } else {
        const double max = std::numeric_limits<T>::max();
        // The sign is tested before rounding, so -0.4 becomes 0 here and the rounding below only
        // sees values from 0 up.
        if (v < 0)
            return 0;
        // The bound is max itself, not max + 0.5: 255 becomes 255.5 and truncates to 255, while
        // 255.2 falls through to the maximum, so the cast never receives a value of max + 1.
        if (v <= max)
            return static_cast<T>(std::trunc(v + 0.5));
        return std::numeric_limits<T>::max();
    }
}

// The Q12 counterpart of store_double(): v carries 12 fraction bits, is clamped to 0 .. max and
// rounded half up. It takes 64 bits because a single 16-bit sample times a large coefficient
// already exceeds 32.
template <class T> T store_q12(std::int64_t v)
{
    const std::int64_t max = std::numeric_limits<T>::max();
    if (v < 0)
        return 0;
    // 2048 is one half in Q12. 6143 gives 8191 >> 12 = 1, and 6144, which is 1.5, gives 8192 >> 12
    // = 2. At the bound, 255 x 4096 still shifts to exactly 255.
    if (v <= max * 4096)
        return static_cast<T>((v + 2048) >> 12);
    return static_cast<T>(max);
}

// Computes the expected samples pixel by pixel, in the order the results are compared: the offset
// o and the sample sum acc are built separately, channel by channel, and joined only when stored.
// Double addition depends on order, so folding o into acc or changing the loop could alter last
// bits and break the exact comparisons.
template <class T, bool Q12>
std::vector<T> reference(const std::vector<T>& in, std::uint32_t m, const Matrix& mx,
                         const std::vector<double>* pre, const std::vector<double>* post)
{
    const std::uint32_t n = mx.rows;
    // Samples are interleaved, m to a pixel, so pixel p starts at p x m. The output is interleaved
    // the same way with n = rows samples to a pixel.
    const std::size_t pixels = in.size() / m;
    std::vector<T> out;
    for (std::size_t p = 0; p < pixels; ++p) {
        const T* px = &in[p * m];
        for (std::uint32_t i = 0; i < n; ++i) {
            if constexpr (Q12) {
                std::int64_t o = 0;
                std::int64_t acc = 0;
                for (std::uint32_t j = 0; j < m; ++j) {
                    // Coefficients are truncated to Q12 one by one before they are multiplied, so
                    // their errors add up over a row and are part of the expected result.
                    const std::int64_t c = q12_raw(mx.m[i * m + j]);
                    // Two Q12 raw values multiply to 24 fraction bits, and the division brings the
                    // product back to 12. It is floored for each term, not once for the sum: raw
                    // -2048 times raw 1 contributes -1, where truncation would contribute 0.
                    if (pre != nullptr)
                        o += floor_div_4096(q12_raw((*pre)[j]) * c);
                    // A sample is a plain integer, so its product with a raw coefficient already
                    // has 12 fraction bits and needs no scaling. The braces also reject a floating
                    // T at compile time, which keeps this branch to integer samples.
                    acc += std::int64_t{px[j]} * c;
                }
                if (post != nullptr)
                    o += q12_raw((*post)[i]);
                out.push_back(store_q12<T>(acc + o));
            } else {
                double o = 0;
                double acc = 0;
                for (std::uint32_t j = 0; j < m; ++j) {
                    if (pre != nullptr)
                        o += (*pre)[j] * mx.m[i * m + j];
                    // The coefficient is a double, so a float sample is widened before the
                    // multiplication and the sum runs in double for every sample type.
                    acc += px[j] * mx.m[i * m + j];
                }
                if (post != nullptr)
                    o += (*post)[i];
                out.push_back(store_double<T>(acc + o));
            }
        }
    }
    return out;
}

// --- every instance -------------------------------------------------------------------------

template <class T, bool Fixed> struct Instance {
    using Sample = T;
    // Selects both the fixed argument of engine() and the Q12 branch of reference(), so the
    // pipeline and its expected values cannot use different arithmetic.
    static constexpr bool fixed = Fixed;
};

// Empty on purpose: it only gives the typed test a parameter, from which the test reads the sample
// type and the arithmetic.
template <class I> class ColorMatrixInstances : public ::testing::Test {
};
using Instances = ::testing::Types<Instance<unsigned char, false>, Instance<unsigned short, false>,
                                   Instance<float, false>, Instance<double, false>,
                                   Instance<unsigned char, true>, Instance<unsigned short, true>>;
// There is no fixed instance with floating samples, because the reference has no Q12 form for
// them. The fixed flag on floating data has a test of its own below.
TYPED_TEST_SUITE(ColorMatrixInstances, Instances);

// Noise samples for one image. Integer types cover their whole range, while floating ones are
// derived from 16-bit noise so that they include negative and fractional values.
template <class T> std::vector<T> samples(std::size_t count, std::uint32_t seed)
{
    if constexpr (std::is_floating_point_v<T>) {
        std::vector<T> v;
        const auto n = zelk_test::noise<unsigned short>(count, seed);
        for (unsigned short x : n)
            v.push_back(static_cast<T>(x / 200.0 - 30.0));  // -30 .. 297.7
        return v;
    } else {
        auto v = zelk_test::noise<T>(count, seed);
        // Plants both ends of the range near the start, so that the clamps and the largest
        // products are met whatever the noise holds. With two or more channels the two values
        // share the first pixel.
        if (count >= 4) {
            v[0] = 0;
            v[1] = std::numeric_limits<T>::max();
        }
        return v;
    }
}

// The matrices every instance is run over, built on the first call. The allocation sweep takes the
// first entry and pairs it with three pre-offsets and three post-offsets, so that entry has to
// stay a 3 x 3 matrix.
const std::vector<Matrix>& shapes()
{
    // In rows x columns. For 2 x 2, by_shape() in the vector rows has no case and returns 0
    // pixels, so this shape checks the path without them; the other shapes have one. Negative
    // coefficients push some integer sums below zero, and rows such as {1, 1.772, 0} can push them
    // past the top.
    static const std::vector<Matrix> all = {
        {3,
         3,
         {0.298992944, 0.587015974, 0.113991082, -0.16873191, -0.331273123, 0.500005033,
          0.500005033, -0.418698983, -0.08130605}},
        {3, 3, {1, 0, 1.402, 1, -0.3441, -0.7141, 1, 1.772, 0}},
        {1, 3, {0.298992944, 0.587015974, 0.113991082}},
        {3, 1, {1, 0.5, -0.25}},
        {2, 2, {0.75, 0.5, -0.5, 1.25}},
        {4, 3, {0.1, 0.2, 0.3, -0.4, 0.5, 0.6, 1.5, -0.2, 0.1, 0.33, 0.33, 0.34}},
        {3, 4, {0.25, 0.25, 0.25, 0.25, 1, -1, 0.5, 0, -0.3, 0.9, 0.2, 0.7}},
    };
    return all;
}

TYPED_TEST(ColorMatrixInstances, MatchesTheReferenceForEveryShapeAndOffset)
{
    using T = typename TypeParam::Sample;
    // constexpr because it is also the template argument of reference() below.
    constexpr bool fixed = TypeParam::fixed;
    const Offsets offsets[] = {
        {"none", false, false}, {"pre", true, false}, {"post", false, true}, {"both", true, true}};
    // Seven shapes, four offset combinations and two front ends give 56 pipelines per instance.
    // Front end 2 is left out because it refuses shapes other than 3 x 3.
    for (const Matrix& mx : shapes())
        for (const Offsets& off : offsets)
            for (int front : {0, 1}) {
                // The offset index and front end also choose the width: 7 and 8, 22 and 23, 37 and
                // 38, 52 and 53. With 16 pixels to a step of 8-bit samples, 7 has no whole step
                // and 22 leaves 6 pixels over; 52 in the three-channel AVX2 Q12 row is one step of
                // 32, one of 16 and 4 left. For 16-bit samples, 8 is exactly one step.
                const std::uint32_t m = mx.columns;
                // Widths below, at and past whole vectors of pixels.
                const std::uint32_t w = 7 + 15 * static_cast<std::uint32_t>(&off - offsets) +
                                        static_cast<std::uint32_t>(front);
                const std::uint32_t h = 3;
                const auto pixels = samples<T>(std::size_t{w} * h * m, mx.rows * 10 + m);
                TestImage image{w, h, static_cast<std::uint16_t>(m),
                                static_cast<std::uint16_t>(8 * sizeof(T)), to_bytes(pixels)};
                // The bit depth alone does not tell a float from a 32-bit integer, so the data
                // type has to be set as well.
                if (std::is_floating_point_v<T>)
                    image.data_type = zelk::ZELK_DataType::floating;
                std::vector<double> pre, post;
                // Pre-offsets are 0, -64.5, -129 and -193.5, one per input channel, and
                // post-offsets 32.25, 64.5 and so on, one per output. They are exact in Q12 (-64.5
                // is raw -264192), so in the fixed instances only the coefficients lose precision.
                for (std::uint32_t j = 0; j < m; ++j)
                    pre.push_back(j == 0 ? 0.0 : -64.5 * j);
                for (std::uint32_t i = 0; i < mx.rows; ++i)
                    post.push_back(32.25 * (i + 1));
                const auto* p = off.pre ? &pre : nullptr;
                const auto* q = off.post ? &post : nullptr;
                const std::string where = std::to_string(8 * sizeof(T)) + "-bit " +
                                          (fixed ? "Q12 " : "") + std::to_string(mx.rows) + "x" +
                                          std::to_string(m) + ", width " + std::to_string(w) +
                                          ", offsets " + off.name +
                                          (front == 1 ? " general front end" : "");
                const PipelineResult r =
                    zelk_test::run_pipeline(image, color_matrix(mx, p, q, nullptr, fixed, front));
                // Stops here on a refusal, with the function and line it reported, since the
                // samples of a failed run mean nothing.
                ASSERT_EQ(r.status, ZELK_Status::SUCCESS)
                    << where << ": " << r.function << " " << r.line;
                EXPECT_EQ(r.channels, mx.rows) << where;
                const auto want = reference<T, fixed>(pixels, m, mx, p, q);
                const auto got = from_bytes<T>(r.bytes);
                // The loop below indexes both vectors by the size of got, so the sizes must agree
                // first.
                ASSERT_EQ(got.size(), want.size()) << where;
                // Exact equality, for floating samples too. The assertion ends the test at the
                // first wrong sample, so one faulty row does not print thousands of lines.
                for (std::size_t i = 0; i < got.size(); ++i)
                    ASSERT_EQ(got[i], want[i]) << where << ", first difference at sample " << i;
                EXPECT_EQ(r.leaked, 0u) << where;
            }
}

// --- the front end and the hand-worked cases ------------------------------------------------

TestImage rgb8(std::vector<unsigned char> bytes)
{
    // One row of 8-bit RGB, so the byte count should be a multiple of 3. The width is read before
    // the vector is moved, an order that a braced list guarantees.
    TestImage image{static_cast<std::uint32_t>(bytes.size() / 3), 1, 3, 8, std::move(bytes)};
    image.color_type = zelk::ZELK_ColorType_s_rgb::instance();
    return image;
}

const Matrix IDENTITY = {3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}};

// The shortcut is seen through same_engine: it holds only when the stage added nothing. Each later
// run changes one condition, first within the tolerance and then an offset, a coefficient and the
// colour type, and expects the shortcut to hold or fail accordingly.
TEST(ColorMatrix, IdentityWithoutOffsetsIsTheInputItself)
{
    const TestImage image = rgb8({1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(
        zelk_test::run_pipeline(image, color_matrix(IDENTITY, nullptr, nullptr, nullptr, false))
            .same_engine);
    // Within 2^-52 is still the identity; the input's own colour type changes nothing.
    const Matrix near = {3, 3, {1 + 2.220446049250313e-16, 0, 0, 0, 1, 0, 0, 0, 1}};
    EXPECT_TRUE(
        zelk_test::run_pipeline(image, color_matrix(near, nullptr, nullptr,
                                                    zelk::ZELK_ColorType_s_rgb::instance(), true))
            .same_engine);
    // An offset alone must defeat the shortcut. If the matrix were still treated as an identity,
    // the samples would come back without the added 1.
    const std::vector<double> post = {1, 1, 1};
    const auto r =
        zelk_test::run_pipeline(image, color_matrix(IDENTITY, nullptr, &post, nullptr, false));
    EXPECT_FALSE(r.same_engine);
    EXPECT_EQ(r.bytes, (std::vector<unsigned char>{2, 3, 4, 5, 6, 7}));
    // Doubles just above 1 are 2^-52 apart, so 1 + 4.5e-16 is stored as 1 + 2^-51, the first value
    // beyond the tolerance.
    const Matrix off = {3, 3, {1 + 4.5e-16, 0, 0, 0, 1, 0, 0, 0, 1}};
    EXPECT_FALSE(zelk_test::run_pipeline(image, color_matrix(off, nullptr, nullptr, nullptr, false))
                     .same_engine);
    // A colour type other than the input's needs a new engine to carry it, although the identity
    // leaves the samples as they were.
    const auto yuv =
        zelk_test::run_pipeline(image, color_matrix(IDENTITY, nullptr, nullptr,
                                                    zelk::ZELK_ColorType_ycbcr::instance(), false));
    EXPECT_FALSE(yuv.same_engine);
    EXPECT_EQ(yuv.color_type, zelk::ZELK_ColorType_ycbcr::instance());
    EXPECT_EQ(yuv.bytes, image.bytes);
}

TEST(ColorMatrix, LumaRowInQ12GivesGrey)
{
    // Truncated Q12 coefficients 1224, 2404, 466.
    const Matrix luma = {1, 3, {0.298992944, 0.587015974, 0.113991082}};
    const TestImage image = rgb8({255, 255, 255, 100, 50, 200, 0, 0, 0, 1, 1, 1});
    const auto r = zelk_test::run_pipeline(
        image, color_matrix(luma, nullptr, nullptr, zelk::ZELK_ColorType_gray::instance(), true));
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(r.channels, 1);
    EXPECT_EQ(r.color_type, zelk::ZELK_ColorType_gray::instance());
    // Written out apart from reference(), with the same rounding half. The coefficients add up to
    // 4094, not 4096, so white gives 255 x 4094 = 1043970, which is 254.88; only the 2048 brings
    // it back to 255.
    auto q = [](int r8, int g8, int b8) {
        return static_cast<unsigned char>((r8 * 1224 + g8 * 2404 + b8 * 466 + 2048) >> 12);
    };
    EXPECT_EQ(r.bytes,
              (std::vector<unsigned char>{q(255, 255, 255), q(100, 50, 200), 0, q(1, 1, 1)}));
    EXPECT_EQ(r.bytes[0], 255);
    EXPECT_EQ(r.bytes[1], 82);  // (122400 + 120200 + 93200 + 2048) >> 12
}

// With the pre-offset the first channel gives 128 - 128 = 0, 100 - 128 = -28, stored as 0, and 200
// - 128 = 72. Doubled without an offset it gives 256 and 400, both stored as 255, and 200, which
// stays as it is.
TEST(ColorMatrix, Q12ClampsBelowZeroAndAboveTheTop)
{
    const std::vector<double> pre = {-128, 0, 0};
    const Matrix pick = {1, 3, {1, 0, 0}};
    const TestImage image = rgb8({128, 9, 9, 100, 0, 0, 200, 0, 0});
    const auto r = zelk_test::run_pipeline(
        image, color_matrix(pick, &pre, nullptr, zelk::ZELK_ColorType_gray::instance(), true));
    EXPECT_EQ(r.bytes, (std::vector<unsigned char>{0, 0, 72}));
    const Matrix twice = {1, 3, {2, 0, 0}};
    const auto big = zelk_test::run_pipeline(
        image, color_matrix(twice, nullptr, nullptr, zelk::ZELK_ColorType_gray::instance(), true));
    EXPECT_EQ(big.bytes, (std::vector<unsigned char>{255, 200, 255}));
}

TEST(ColorMatrix, Q12SumsOn16BitSamplesDoNotWrap)
{
    // 65535 x 9 x 4096 and 3 x 65535 x 3 x 4096 pass 32 bits; the fixed-point engines agree
    // with the double ones, and with the reference, wherever a sum is that large.
    const auto gray = zelk::ZELK_ColorType_gray::instance();
    const std::vector<unsigned short> white = {65535, 65535, 65535};
    TestImage grey16{1, 1, 1, 16, to_bytes(std::vector<unsigned short>{65535})};
    TestImage rgb16{1, 1, 3, 16, to_bytes(white)};
    rgb16.color_type = zelk::ZELK_ColorType_s_rgb::instance();
    const std::vector<unsigned short> noise = {65535, 40000, 1, 30000, 65535, 65000};
    TestImage rgb16b{2, 1, 3, 16, to_bytes(noise)};
    rgb16b.color_type = zelk::ZELK_ColorType_s_rgb::instance();
    const std::vector<double> pre = {-0.5, 60000, -70000};
    // The image is held by reference, so the images above must outlive the array. An empty want
    // means that no value was worked by hand and only the comparisons with the reference and the
    // double engine apply.
    struct Case {
        const char* name;
        const TestImage& image;
        Matrix m;
        const std::vector<double>* pre;
        const zelk::ZELK_ColorType* type;
        std::vector<unsigned short> want;
    };
    // The first two cases fail q12_fits() for different reasons. 9 is raw 36864, above the 16-bit
    // limit of 32767. Each 3 is raw 12288 and fits, but 3 x 12288 x 65535 = 2415882240 exceeds the
    // 32-bit maximum 2147483647. In the 3 x 3 case the last row leaves half of 65535, 32767.5,
    // which rounds up to 32768.
    const Case cases[] = {
        {"[9] on 65535", grey16, {1, 1, {9}}, nullptr, nullptr, {65535}},
        {"(3, 3, 3) row on white", rgb16, {1, 3, {3, 3, 3}}, nullptr, gray, {65535}},
        {"3 x 3 on white",
         rgb16,
         {3, 3, {3, 3, 3, 0, 0, 1, -9, 9, 0.5}},
         nullptr,
         nullptr,
         {65535, 65535, 32768}},
        {"large terms that cancel", rgb16b, {1, 3, {500000, -500000, 0.25}}, nullptr, gray, {}},
        {"large offsets", rgb16b, {3, 3, {1, 2, 3, 0.5, 0.25, 0.125, 9, 8, 7}}, &pre, nullptr, {}},
    };
    for (const Case& c : cases) {
        const auto fixed =
            zelk_test::run_pipeline(c.image, color_matrix(c.m, c.pre, nullptr, c.type, true));
        ASSERT_EQ(fixed.status, ZELK_Status::SUCCESS) << c.name;
        const auto got = from_bytes<unsigned short>(fixed.bytes);
        const auto want = reference<unsigned short, true>(from_bytes<unsigned short>(c.image.bytes),
                                                          c.image.channels, c.m, c.pre, nullptr);
        EXPECT_EQ(got, want) << c.name;
        if (!c.want.empty()) {
            EXPECT_EQ(got, c.want) << c.name;
        }
        const auto exact =
            zelk_test::run_pipeline(c.image, color_matrix(c.m, c.pre, nullptr, c.type, false));
        // Without offsets the two engines must agree to the last sample, because these
        // coefficients are whole multiples of 1 / 4096 and lose nothing when truncated.
        if (c.pre == nullptr) {  // the truncated offsets differ from the double ones
            EXPECT_EQ(from_bytes<unsigned short>(exact.bytes), got) << c.name << ", double";
        }
    }
}

TEST(ColorMatrix, Q12CombinedOffsetsPastSixtyFourBits)
{
    // 16384 channels whose pre-offset products, each about 2^50, sum past 2^63: the offset is
    // exact where it fits (in any order of its terms) and saturated where it does not, which
    // stores what the exact sum would.
    constexpr std::uint32_t channels = 16384;
    constexpr double big = 524287;  // Q12 raw 2^31 - 4096
    // The wanted samples are worked by hand, because reference() sums its offset in 64 bits and
    // the first three cases go beyond them.
    struct Case {
        const char* name;
        double first_half;   // coefficient of the first 8192 channels
        double second_half;  // and of the others
        double pre;
        unsigned short sample;
        unsigned short want;
    };
    const Case cases[] = {
        // 2^14 x (2^50 - 2^32 + 2^12) wraps to a negative 64-bit sum.
        {"offset past the range, samples 0", big, big, big, 0, 65535},
        // The offset saturates; the samples' sum (about -2^61) does not bring it back.
        {"offset past the range, samples against it", -big, -big, -big, 65535, 65535},
        {"offset below the range", -big, -big, big, 0, 0},
        // The partial sums pass 2^63, the whole offset is 0 and the samples' terms cancel:
        // the post-offset alone is stored.
        {"terms that cancel", big, -big, big, 40000, 100},
    };
    for (const Case& c : cases) {
        // One row with a coefficient for each of the 16384 channels, applied to a single pixel.
        // Splitting the row in halves lets the last case cancel exactly: 8192 terms of one sign,
        // then 8192 of the other.
        Matrix mx{1, channels, {}};
        for (std::uint32_t j = 0; j < channels; ++j)
            mx.m.push_back(j < channels / 2 ? c.first_half : c.second_half);
        const std::vector<double> pre(channels, c.pre);
        const std::vector<double> post = {100};
        TestImage image{1, 1, channels, 16,
                        to_bytes(std::vector<unsigned short>(channels, c.sample))};
        const auto r = zelk_test::run_pipeline(
            image, color_matrix(mx, &pre, &post, zelk::ZELK_ColorType_gray::instance(), true));
        ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << c.name;
        EXPECT_EQ(from_bytes<unsigned short>(r.bytes), std::vector<unsigned short>{c.want})
            << c.name;
    }
}

TEST(ColorMatrix, FixedFlagOnFloatingDataRunsInDouble)
{
    // The expected values below repeat the engine's order, three double products added from left
    // to right and narrowed once at the end, so they can be compared exactly.
    const std::vector<float> px = {0.1f, 0.2f, 0.3f, 100.0f, -50.0f, 3.0f};
    TestImage image{2, 1, 3, 32, to_bytes(px)};
    image.data_type = zelk::ZELK_DataType::floating;
    const Matrix m = {1, 3, {0.3333, -2.5, 1.0001}};
    const auto r = zelk_test::run_pipeline(image, color_matrix(m, nullptr, nullptr, nullptr, true));
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    const auto got = from_bytes<float>(r.bytes);
    ASSERT_EQ(got.size(), 2u);
    // A Q12 coefficient of 0.3333 would be 1365 / 4096; the double is used as it is.
    EXPECT_EQ(got[0], static_cast<float>(0.1f * 0.3333 + 0.2f * -2.5 + 0.3f * 1.0001));
    EXPECT_EQ(got[1], static_cast<float>(100.0f * 0.3333 + -50.0f * -2.5 + 3.0f * 1.0001));
}

TEST(ColorMatrix, FloatOutputKeepsNegativeAndOverRangeValues)
{
    // Neither integer clamp applies to floating output: -1 is not raised to 0, and 3 x 1e300 is
    // kept, being within the range of double.
    const std::vector<double> px = {1, 2, 3};
    TestImage image{1, 1, 3, 64, to_bytes(px)};
    image.data_type = zelk::ZELK_DataType::floating;
    const Matrix m = {2, 3, {-1, 0, 0, 0, 0, 1e300}};
    const auto r =
        zelk_test::run_pipeline(image, color_matrix(m, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(from_bytes<double>(r.bytes), (std::vector<double>{-1, 3e300}));
}

TEST(ColorMatrix, FloatOutputBeyondTheFloatRangeSaturates)
{
    const float big = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    // In the first pixel 2 x 3e38 = 6e38 lies above the largest float, about 3.4e38, while 3e38 -
    // 3e38 is 0. The second pixel starts with an infinity, which saturates like a finite overflow,
    // except in the last row, where it meets a zero coefficient.
    const std::vector<float> px = {3e38f, -3e38f, 1.0f, inf, 2.0f, 1.0f};
    TestImage image{2, 1, 3, 32, to_bytes(px)};
    image.data_type = zelk::ZELK_DataType::floating;
    // Rows: 2 x first (past the range), first + second (0 for finite input), 1e300 x third.
    const Matrix m = {3, 3, {2, 0, 0, 1, 1, 0, 0, 0, 1e300}};
    const auto r =
        zelk_test::run_pipeline(image, color_matrix(m, nullptr, nullptr, nullptr, false));
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    const auto got = from_bytes<float>(r.bytes);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0], big);
    EXPECT_EQ(got[1], 0.0f);
    EXPECT_EQ(got[2], big);
    EXPECT_EQ(got[3], big) << "2 x inf";
    EXPECT_EQ(got[4], big) << "inf + 2";
    EXPECT_TRUE(std::isnan(got[5])) << "inf x 0 is NaN, and stays NaN";
    // The negative side: -6e38 and -1e300 saturate to the lowest float, and -3e38, which is in
    // range, passes through double and back unchanged.
    const std::vector<float> low = {-3e38f, 0.0f, -1.0f};
    TestImage negative{1, 1, 3, 32, to_bytes(low)};
    negative.data_type = zelk::ZELK_DataType::floating;
    const auto n =
        zelk_test::run_pipeline(negative, color_matrix(m, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(from_bytes<float>(n.bytes), (std::vector<float>{-big, -3e38f, -big}));
}

// An image, the stage to run on it and the report it must produce. The code, function, file and
// line are all handed to expect_refused(), so a refusal from a different check does not pass for
// the wanted one.
struct Refusal {
    const char* name;
    TestImage image;
    zelk_test::BuildStage build;
    std::uint32_t code;
    const char* function;
    const char* file;
    int line;
};

TEST(ColorMatrix, RefusalsCarryTheirReports)
{
    const char* front = "ZELK_ColorMatrix::engine()";
    const char* general = "ZELK_ColorMatrix8xNbits::engine()";
    const char* three = "ZELK_ColorMatrix3x3_8xNbits::engine()";
    const char* engine = "ZELK_ColorMatrixEngine::initiate()";
    const char* engine_file = "zelk_colormatrixengine_templ";
    const Matrix luma = {1, 3, {0.3, 0.6, 0.1}};
    const Matrix m3 = {3, 3, {0.5, 0.5, 0, 0, 1, 0, 0, 0, 1}};
    const Matrix m2 = {2, 2, {1, 0, 0, 2}};
    const auto gray = zelk::ZELK_ColorType_gray::instance();
    TestImage signed3 = rgb8(std::vector<unsigned char>(6, 1));
    signed3.data_type = zelk::ZELK_DataType::s_integer;
    // The same 24 bytes described as 32-bit samples: 2 pixels x 3 channels x 4 bytes. rgb8() had
    // set a width of 8, so the width has to change together with the depth.
    TestImage wide = rgb8(std::vector<unsigned char>(24, 1));
    wide.bits = 32;
    wide.width = 2;
    // The offset vectors here and below are reached through pointers kept in the build stages, so
    // they must stay in scope until the loop at the end has run.
    const std::vector<double> two = {1, 2};
    const std::vector<double> three_values = {1, 2, 3};
    // Q12 raw values that leave 32 bits.
    const Matrix big = {1, 3, {0, 524288, 0}};
    const Matrix big3 = {3, 3, {1, 0, 0, 0, 600000, 0, 0, 0, 1}};
    const Matrix nan3 = {3, 3, {1, 0, 0, 0, std::nan(""), 0, 0, 0, 1}};
    const std::vector<double> far_pre = {0, -600000, 0};
    const std::vector<double> far_post = {1e10};
    const Refusal cases[] = {
        {"columns differ from channels", rgb8({1, 2, 3}),
         color_matrix(m2, nullptr, nullptr, nullptr, false), ZELK_Status::ERROR_ARGUMENT, front,
         "zelk_colormatrix", 61},
        {"signed 3 x 3", signed3, color_matrix(m3, nullptr, nullptr, nullptr, false),
         ZELK_Status::ERROR_UNSUPPORTED, three, "zelk_colormatrix3x3_8xnbits", 160},
        {"signed 3 x 3 fixed", signed3, color_matrix(m3, nullptr, nullptr, nullptr, true),
         ZELK_Status::ERROR_UNSUPPORTED, three, "zelk_colormatrix3x3_8xnbits", 135},
        {"signed 1 x 3", signed3, color_matrix(luma, nullptr, nullptr, gray, false),
         ZELK_Status::ERROR_UNSUPPORTED, general, "zelk_colormatrix8xnbits", 161},
        {"signed 1 x 3 fixed", signed3, color_matrix(luma, nullptr, nullptr, gray, true),
         ZELK_Status::ERROR_UNSUPPORTED, general, "zelk_colormatrix8xnbits", 136},
        {"32-bit unsigned", wide, color_matrix(luma, nullptr, nullptr, gray, false),
         ZELK_Status::ERROR_UNSUPPORTED, engine, engine_file, 62},
        {"pre-offset of 2", rgb8({1, 2, 3}), color_matrix(luma, &two, nullptr, gray, false),
         ZELK_Status::ERROR_ARGUMENT, engine, engine_file, 80},
        {"post-offset of 3 for 1 row", rgb8({1, 2, 3}),
         color_matrix(luma, nullptr, &three_values, gray, true), ZELK_Status::ERROR_ARGUMENT,
         engine, engine_file, 91},
        {"s_rgb cannot hold 1 channel", rgb8({1, 2, 3}),
         color_matrix(luma, nullptr, nullptr, nullptr, false), ZELK_Status::ERROR_ARGUMENT, engine,
         engine_file, 103},
        {"Q12 coefficient 524288", rgb8({1, 2, 3}), color_matrix(big, nullptr, nullptr, gray, true),
         ZELK_Status::ERROR_ARGUMENT, general, "zelk_colormatrix8xnbits", 83},
        {"Q12 coefficient 600000 in 3 x 3", rgb8({1, 2, 3}),
         color_matrix(big3, nullptr, nullptr, nullptr, true), ZELK_Status::ERROR_ARGUMENT, three,
         "zelk_colormatrix3x3_8xnbits", 82},
        {"Q12 coefficient NaN", rgb8({1, 2, 3}),
         color_matrix(nan3, nullptr, nullptr, nullptr, true), ZELK_Status::ERROR_ARGUMENT, three,
         "zelk_colormatrix3x3_8xnbits", 82},
        {"Q12 pre-offset -600000", rgb8({1, 2, 3}),
         color_matrix(luma, &far_pre, nullptr, gray, true), ZELK_Status::ERROR_ARGUMENT, general,
         "zelk_colormatrix8xnbits", 83},
        {"Q12 post-offset 1e10", rgb8({1, 2, 3}),
         color_matrix(luma, nullptr, &far_post, gray, true), ZELK_Status::ERROR_ARGUMENT, general,
         "zelk_colormatrix8xnbits", 83},
        {"3 x 3 front end given 1 x 3", rgb8({1, 2, 3}),
         color_matrix(luma, nullptr, nullptr, gray, false, 2), ZELK_Status::ERROR_ARGUMENT, engine,
         engine_file, 103},
    };
    for (const Refusal& c : cases)
        zelk_test::expect_refused(zelk_test::run_pipeline(c.image, c.build), c.code, c.function,
                                  c.file, c.line, c.name);
}

// Arguments at the edge of what is accepted: null pointers, raw values at the 32-bit limits, a
// coefficient that only the double engine takes, and an image with a palette.
TEST(ColorMatrix, NullInputNullMatrixAndPaletteImages)
{
    const TestImage image = rgb8({1, 2, 3});
    const auto null_input = zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m,
                                                              zelk::ZELK_Engine*) {
        zelk::ZELK_Matrix<double> matrix(m);
        return zelk::ZELK_ColorMatrix(m).engine(nullptr, &matrix, nullptr, nullptr, nullptr, false);
    });
    EXPECT_EQ(null_input.status, ZELK_Status::ERROR_ARGUMENT);
    EXPECT_EQ(null_input.line, 52);
    EXPECT_EQ(null_input.file, "zelk_colormatrix");
    // Called directly, the two inner front ends meet the null input themselves, and the lines
    // expected are the ones they also report for values outside Q12.
    for (int front : {1, 2}) {
        const auto r =
            zelk_test::run_pipeline(image, [front](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
                zelk::ZELK_Matrix<double> matrix(m);
                if (front == 1)
                    return zelk::ZELK_ColorMatrix8xNbits(m).engine(nullptr, &matrix, nullptr,
                                                                   nullptr, nullptr, false);
                return zelk::ZELK_ColorMatrix3x3_8xNbits(m).engine(nullptr, &matrix, nullptr,
                                                                   nullptr, nullptr, false);
            });
        EXPECT_EQ(r.status, ZELK_Status::ERROR_ARGUMENT);
        EXPECT_EQ(r.line, front == 1 ? 83 : 82);
    }
    // The largest raw values that fit: -524288 is -2^31 exactly; the double engine takes any.
    const Matrix edge = {1, 3, {-524288, 524287.9997, 0}};
    // 524287.9997 x 4096 = 2147483646.77 truncates to 2147483646. With samples of 1 the sum is
    // -2147483648 + 2147483646 = -2, which is stored as 0.
    const auto fits = zelk_test::run_pipeline(
        rgb8({1, 1, 1}),
        color_matrix(edge, nullptr, nullptr, zelk::ZELK_ColorType_gray::instance(), true));
    EXPECT_EQ(fits.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(fits.bytes, (std::vector<unsigned char>{0}));
    // The same size of coefficient is refused when fixed is set; in double it is simply a sum of
    // 600000 that is clamped to 255.
    const Matrix large = {1, 3, {600000, 0, 0}};
    const auto exact = zelk_test::run_pipeline(
        rgb8({1, 0, 0}),
        color_matrix(large, nullptr, nullptr, zelk::ZELK_ColorType_gray::instance(), false));
    EXPECT_EQ(exact.bytes, (std::vector<unsigned char>{255}));
    const auto null_matrix =
        zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            return zelk::ZELK_ColorMatrix(m).engine(in, nullptr, nullptr, nullptr, nullptr, false);
        });
    EXPECT_EQ(null_matrix.status, ZELK_Status::ERROR_ARGUMENT);
    // The line is the one reported when the columns differ from the channels, not the 52 of a null
    // input.
    EXPECT_EQ(null_matrix.line, 61);
    EXPECT_EQ(null_matrix.leaked, 0u);
    // A one-channel palette image: the engine refuses it.
    TestImage indexed{3, 1, 1, 8, {0, 1, 2}};
    const auto palette =
        zelk_test::run_pipeline(indexed, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            // Starts from a copy of the input's header so that only the palette differs, then puts
            // the new header in front of the matrix stage.
            zelk::ZELK_Header header(m);
            header.copy(*in->header());
            header.palette.bits_per_sample = 8;
            header.palette.channels = 1;
            header.palette.entries = 2;
            const unsigned char entries[2] = {0, 255};
            header.palette.value(entries, 2);
            zelk::ZELK_Engine* rewritten = zelk::ZELK_RewriteHeader(m).engine(in, &header);
            zelk::ZELK_Matrix<double> matrix(m);
            // One column matches the one channel, so the front end's column check passes, and 0.5
            // keeps the matrix from being an identity. The refusal can then come from the engine's
            // own initiate().
            matrix.resize(1, 1);
            matrix.at(0, 0) = 0.5;
            return zelk::ZELK_ColorMatrix(m).engine(rewritten, &matrix, nullptr, nullptr, nullptr,
                                                    true);
        });
    EXPECT_EQ(palette.status, ZELK_Status::ERROR_UNSUPPORTED);
    EXPECT_EQ(palette.function, "ZELK_ColorMatrixEngine::initiate()");
    EXPECT_EQ(palette.line, 62);
    EXPECT_EQ(palette.leaked, 0u);
}

// Runs each arithmetic twice: a one-row matrix without offsets, and a 3 x 3 matrix with both,
// where the build stage also goes through its two append loops and their null returns. The five
// pixels are fewer than one 16-pixel vector step.
TEST(ColorMatrix, AllocationFailureSweep)
{
    const Matrix luma = {1, 3, {0.3, 0.6, 0.1}};
    const Matrix m3 = shapes()[0];
    const std::vector<double> pre = {0, -128, -128};
    const std::vector<double> post = {0, 128, 128};
    const TestImage image = rgb8(zelk_test::noise_bytes(5 * 3, 3));
    for (bool fixed : {false, true}) {
        EXPECT_GT(zelk_test::expect_allocation_sweep(
                      image, color_matrix(luma, nullptr, nullptr,
                                          zelk::ZELK_ColorType_gray::instance(), fixed)),
                  3u);
        EXPECT_GT(zelk_test::expect_allocation_sweep(image,
                                                     color_matrix(m3, &pre, &post, nullptr, fixed)),
                  3u);
    }
}

}  // namespace
