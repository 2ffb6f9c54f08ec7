// Rotation by any angle and the affine transform through the pipeline: the nearest-neighbour
// result against a reference mapped pixel by pixel from the closed-form inverse rotation, for
// 1-, 8- and 16-bit images with and without fit and fill; the exact right angles; the refusals
// with their reports, the degenerate matrix and allocation failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zelk_affinenn.h"
#include "zelk_allocationsweep.h"
#include "zelk_crop.h"
#include "zelk_expectrefusal.h"
#include "zelk_rotate.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_DataType;
using zelk::ZELK_Status;
using zelk_test::TestImage;

constexpr double PI = 3.14159265358979323846;

TestImage raw_image(std::uint32_t w, std::uint32_t h, std::uint16_t channels, std::uint16_t bits,
                    std::uint32_t seed)
{
    TestImage image{w, h, channels, bits, {}};
    // Each row is rounded up to whole bytes before the height is multiplied in: 37 pixels of 1 bit
    // make (37 + 7) / 8 = 5 bytes a row, so 23 rows take 115 bytes. sample_of finds its rows by
    // the same rule.
    image.bytes = zelk_test::noise_bytes((std::size_t{bits} * channels * w + 7) / 8 * h, seed);
    return image;
}

// Runs the turn as one pipeline stage. A null fill is passed on as a null pointer, not as an empty
// list, and expect_rotation then expects 0 outside the input. fail_at goes to run_pipeline and
// lets the allocation tests choose where a run fails.
zelk_test::PipelineResult rotate(const TestImage& image, double angle,
                                 const std::vector<unsigned>* fill, bool fit,
                                 std::size_t fail_at = 0)
{
    return zelk_test::run_pipeline(
        image,
        [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) -> zelk::ZELK_Engine* {
            zelk::ZELK_Vector<unsigned int> values(m);
            // The list is built on the manager and push_back can fail, for one during an
            // allocation sweep; the stage then gives up with null.
            if (fill != nullptr)
                for (const unsigned v : *fill)
                    if (!values.push_back(v))
                        return nullptr;
            return zelk::ZELK_RotateNN(m).engine(in, angle, fill != nullptr ? &values : nullptr,
                                                 fit, false);
        },
        fail_at);
}

// Where output pixels come from, by the closed form: output = R (input - c) + c without fit,
// output = R input - (min x, min y) of the rotated corners with fit; R turns clockwise.
struct Mapping {
    // cos_t and sin_t make up R, (cx, cy) is the input point the turn is about, and (ox, oy) is
    // where that point lands in the output. Without fit the two points are the same.
    double cos_t, sin_t, cx, cy, ox, oy;
    std::uint32_t out_w, out_h;

    Mapping(double degrees, std::uint32_t w, std::uint32_t h, bool fit)
    {
        const double t = degrees * PI / 180;
        cos_t = std::cos(t);
        sin_t = std::sin(t);
        // Pixel centres sit at whole numbers, so the middle of 10 columns is 4.5, not 5. With fit
        // the turn is about (0, 0) and the shift by the minima below places the result.
        cx = fit ? 0 : (w - 1) / 2.0;
        cy = fit ? 0 : (h - 1) / 2.0;
        ox = cx;
        oy = cy;
        out_w = w;
        out_h = h;
        if (!fit)
            return;
        double min_x = 1e300, max_x = -1e300, min_y = 1e300, max_y = -1e300;
        // The map is linear, so the extremes of the whole image lie at its four corner pixels and
        // no other pixel needs a look.
        for (const double x : {0.0, w - 1.0})
            for (const double y : {0.0, h - 1.0}) {
                const double rx = cos_t * x - sin_t * y;
                const double ry = sin_t * x + cos_t * y;
                min_x = std::min(min_x, rx);
                max_x = std::max(max_x, rx);
                min_y = std::min(min_y, ry);
                max_y = std::max(max_y, ry);
            }
        ox = -min_x;
        oy = -min_y;
        // The cast drops the fraction. A 100 x 100 image at 45 degrees spans 99 * 1.41421 =
        // 140.007 between its outermost pixel centres, and 141.007 becomes 141 pixels.
        out_w = static_cast<std::uint32_t>(max_x - min_x + 1);
        out_h = static_cast<std::uint32_t>(max_y - min_y + 1);
    }
    // Undoes the turn: takes away the landing point, multiplies by the transpose of R, which is
    // the inverse of a rotation, and adds the input point back. The result is not rounded and may
    // lie outside the image, also below 0.
    void source(std::uint32_t x, std::uint32_t y, double& sx, double& sy) const
    {
        const double dx = x - ox;
        const double dy = y - oy;
        sx = cos_t * dx + sin_t * dy + cx;
        sy = -sin_t * dx + cos_t * dy + cy;
    }
};

// Near a rounding edge (a half pixel) or the border of the input, where a reference in other
// arithmetic may fall on the other side.
bool ambiguous(double v, std::uint32_t size)
{
    // f is what is left after adding the half used for rounding, so 2.5 gives 0 and is skipped,
    // while 2.3 gives 0.8 and is compared. The last two tests skip positions within 0.01 of the
    // first or last pixel centre, where a tiny error would swap a sample for the fill.
    const double f = v + 0.5 - std::floor(v + 0.5);
    return f < 0.01 || f > 0.99 || std::fabs(v) < 0.01 || std::fabs(v - (size - 1.0)) < 0.01;
}

// Sample c of pixel (x, y) of rows of w pixels shaped as `shape`.
std::uint64_t sample_of(const unsigned char* bytes, const TestImage& shape, std::uint32_t w,
                        std::uint32_t x, std::uint32_t y, std::uint16_t c)
{
    // The row length comes from w, not from shape.width, because a turned image keeps the depth
    // and channels of its source but not always its width.
    const std::size_t line = (std::size_t{shape.bits} * shape.channels * w + 7) / 8;
    const unsigned char* l = bytes + y * line;
    // The leftmost pixel is the top bit: x = 10 reads byte 1 and shifts by 7 - 2 = 5. This branch
    // ignores c, so it holds for one channel only.
    if (shape.bits == 1)
        return (l[x / 8] >> (7 - x % 8)) & 1u;
    if (shape.bits == 8)
        return l[std::size_t{x} * shape.channels + c];
    // Depths other than 1 and 8 are read as two bytes in the machine's own order; memcpy puts no
    // demand on the alignment of the address.
    std::uint16_t v = 0;
    std::memcpy(&v, l + 2 * (std::size_t{x} * shape.channels + c), 2);
    return v;
}

std::uint64_t sample_at(const TestImage& im, std::uint32_t x, std::uint32_t y, std::uint16_t c)
{
    return sample_of(im.bytes.data(), im, im.width, x, y, c);
}

// Checks the status, then the size, then the samples against Mapping; the size has to match first
// because the sample loop indexes the result by the expected size. A failed ASSERT leaves only
// this function, so the caller's loops go on to the next case.
void expect_rotation(const TestImage& image, double angle, const std::vector<unsigned>* fill,
                     bool fit, const std::string& where)
{
    const auto got = rotate(image, angle, fill, fit);
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << where << ": " << got.function;
    const Mapping map(angle, image.width, image.height, fit);
    ASSERT_EQ(got.width, map.out_w) << where;
    ASSERT_EQ(got.height, map.out_h) << where;
    std::size_t compared = 0;
    std::size_t pixels = 0;
    for (std::uint32_t y = 0; y < map.out_h; ++y)
        for (std::uint32_t x = 0; x < map.out_w; ++x) {
            ++pixels;
            double sx = 0;
            double sy = 0;
            map.source(x, y, sx, sy);
            if (ambiguous(sx, image.width) || ambiguous(sy, image.height))
                continue;
            ++compared;
            // The input ends at its outermost pixel centres, not half a pixel beyond them: with 10
            // columns, position 9.3 already counts as fill although it would round to column 9.
            const bool inside =
                sx >= 0 && sx <= image.width - 1.0 && sy >= 0 && sy <= image.height - 1.0;
            for (std::uint16_t c = 0; c < image.channels; ++c) {
                // Positions are not negative here, so adding 0.5 and truncating rounds to the
                // nearest pixel: 4.7 becomes 5.
                const std::uint64_t want =
                    inside ? sample_at(image, static_cast<std::uint32_t>(sx + 0.5),
                                       static_cast<std::uint32_t>(sy + 0.5), c)
                           : (fill != nullptr ? (*fill)[c] : 0u);
                const std::uint64_t have = sample_of(got.bytes.data(), image, map.out_w, x, y, c);
                ASSERT_EQ(have, want) << where << ": first difference at pixel (" << x << ", " << y
                                      << ") channel " << c;
            }
        }
    // Keeps the check from passing by skipping: more than 80 percent of the pixels must have been
    // compared. With 85 of 100 the test reads 850 > 800 and holds; with 80 of 100 it fails.
    EXPECT_GT(compared * 10, pixels * 8) << where << ": too few pixels away from edges";
    EXPECT_EQ(got.leaked, 0u) << where;
}

TEST(Rotate, AnyAngleMatchesTheClosedFormReference)
{
    // Each list has one value per channel of the image it is paired with, within that image's
    // depth. The cases keep pointers to these lists, so the lists must outlive them.
    const std::vector<unsigned> grey_fill{77};
    const std::vector<unsigned> colour_fill{1, 200, 33};
    const std::vector<unsigned> deep_fill{65535, 4};
    const std::vector<unsigned> bit_fill{1};
    struct Case {
        TestImage image;
        const std::vector<unsigned>* fill;
    };
    // At 1 bit, 37 pixels leave 3 of a row's 40 bits unused, so these rows end inside a byte.
    const Case cases[] = {
        {raw_image(37, 23, 1, 1, 1), &bit_fill},   {raw_image(37, 23, 1, 1, 2), nullptr},
        {raw_image(31, 40, 1, 8, 3), &grey_fill},  {raw_image(19, 12, 3, 8, 4), &colour_fill},
        {raw_image(25, 17, 2, 16, 5), &deep_fill}, {raw_image(25, 17, 1, 16, 6), nullptr},
    };
    for (const Case& c : cases)
        // Small turns (7, -3.5, 12.5 and 185 degrees) walk a source line for several pixels.
        for (const double angle : {30.0, 45.0, 123.4, -17.0, 200.0, 271.5, 7.0, -3.5, 12.5, 185.0})
            for (const bool fit : {false, true})
                expect_rotation(c.image, angle, c.fill, fit,
                                std::to_string(c.image.bits) + " bits x " +
                                    std::to_string(c.image.channels) + ", angle " +
                                    std::to_string(angle) + (fit ? ", fit" : ""));
}

TEST(Rotate, FortyFiveDegreesWithFit)
{
    const TestImage image = raw_image(100, 100, 1, 8, 8);
    const std::vector<unsigned> fill{9};
    const auto got = rotate(image, 45.0, &fill, true);
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(got.width, 141u);
    EXPECT_EQ(got.height, 141u);
    // The turned square touches the sides of the output only near their middles, so all four
    // output corners lie outside the input and hold the fill.
    EXPECT_EQ(got.bytes[0], 9);              // top-left corner triangle
    EXPECT_EQ(got.bytes[141 * 141 - 1], 9);  // bottom-right
    EXPECT_EQ(got.bytes[140], 9);            // top-right
    EXPECT_EQ(got.bytes[141 * 140], 9);      // bottom-left
}

// The exact right-angle rotation of an 8-bit image by hand.
std::vector<unsigned char> quarter_turn(const TestImage& im)
{
    // The output is im.height wide and im.width high, at one byte per pixel. For a 10 x 6 image
    // the first output byte is input byte 50, the start of the bottom row: bottom left moves to
    // top left, which is a clockwise turn.
    std::vector<unsigned char> out(im.bytes.size());
    for (std::uint32_t y = 0; y < im.width; ++y)
        for (std::uint32_t x = 0; x < im.height; ++x)
            out[y * im.height + x] = im.bytes[(im.height - 1 - x) * im.width + y];
    return out;
}

TEST(Rotate, RightAnglesAndWholeTurns)
{
    const TestImage image = raw_image(10, 6, 1, 8, 2);
    // Whole turns, and a turn too small to matter, are expected to hand back the input engine
    // itself.
    for (const double angle : {0.0, 360.0, -720.0, 1e-17})
        EXPECT_TRUE(rotate(image, angle, nullptr, false).same_engine) << angle;
    const auto fitted = rotate(image, 90.0, nullptr, true);
    ASSERT_EQ(fitted.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(fitted.width, 6u);
    EXPECT_EQ(fitted.bytes, quarter_turn(image));
    // Without fit a quarter turn of a square image about its centre is exact as well.
    const TestImage square = raw_image(9, 9, 1, 8, 3);
    // The centre of 9 x 9 is (4, 4), a whole pixel, so the quarter turn takes pixel centres onto
    // pixel centres and leaves nothing to round.
    const auto turned = rotate(square, 90.0, nullptr, false);
    ASSERT_EQ(turned.status, ZELK_Status::SUCCESS);
    EXPECT_FALSE(turned.same_engine);
    EXPECT_EQ(turned.bytes, quarter_turn(square));
    // A non-square image keeps its size; the corners outside the input are filled.
    const std::vector<unsigned> fill{255};
    // The centre is (4.5, 2.5), so output (0, 0) comes from column -2.5 + 4.5 = 2 and row 4.5 +
    // 2.5 = 7. The last row is 5, hence the fill in the first byte.
    const auto kept = rotate(image, 90.0, &fill, false);
    ASSERT_EQ(kept.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(kept.width, 10u);
    EXPECT_EQ(kept.height, 6u);
    EXPECT_EQ(kept.bytes[0], 255);
}

// Scales both axes by the same factor and moves x by shift; the other matrix entries keep what the
// constructor gave them. The int data suits signed images, and Refusals pairs it with an unsigned
// one on purpose.
zelk_test::PipelineResult affine_int(const TestImage& image, double scale, bool fit,
                                     double shift = 0.0)
{
    return zelk_test::run_pipeline(image, [=](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        zelk::ZELK_AffineData<int> data(m);
        data.at(0, 0) = scale;
        data.at(1, 1) = scale;
        data.at(0, 2) = shift;
        data.fit = fit;
        return zelk::ZELK_AffineNN(m).engine(in, &data);
    });
}

TEST(Rotate, AffineScaleOfASignedImage)
{
    TestImage image = raw_image(6, 4, 1, 8, 5);
    // The noise bytes stay as they are; only the declared type changes, so that the int data is
    // accepted.
    image.data_type = ZELK_DataType::s_integer;
    const auto got = affine_int(image, 2.0, true);
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << got.function;
    // The size spans the outermost pixel centres: (6 - 1) * 2 + 1 = 11 and (4 - 1) * 2 + 1 = 7. As
    // an example of the loop below, output (3, 5) comes from (1.5, 2.5), which rounds to column 2
    // of row 3, input byte 20.
    ASSERT_EQ(got.width, 11u);
    ASSERT_EQ(got.height, 7u);
    // Output (x, y) comes from (x / 2, y / 2), halves rounding up.
    for (std::uint32_t y = 0; y < 7; ++y)
        for (std::uint32_t x = 0; x < 11; ++x)
            ASSERT_EQ(got.bytes[y * 11 + x], image.bytes[(y + 1) / 2 * 6 + (x + 1) / 2])
                << "(" << x << ", " << y << ")";
}

TEST(Rotate, Refusals)
{
    using zelk_test::expect_refused;
    const char* engine = "ZELK_AffineEngine::initiate()";
    const char* nn = "ZELK_AffineNNEngine::initiate()";
    TestImage signed8 = raw_image(5, 5, 1, 8, 1);
    signed8.data_type = ZELK_DataType::s_integer;
    const TestImage grey = raw_image(5, 5, 1, 8, 1);
    const TestImage rgb = raw_image(5, 5, 3, 8, 1);
    const TestImage bits3 = raw_image(5, 5, 3, 1, 1);
    const TestImage wide = raw_image(5, 5, 1, 32, 1);
    const std::vector<unsigned> too_big{256};
    const std::vector<unsigned> too_few{1, 2};
    // No fill list is given, yet the signed image is refused: the turn works with unsigned fill
    // data whether or not the caller names values.
    expect_refused(rotate(signed8, 30, nullptr, true), ZELK_Status::ERROR_ARGUMENT, engine,
                   "zelk_affineengine", 80, "signed image, unsigned fill");
    // 256 is one above the largest 8-bit value. The next case gives two values for three channels
    // and is expected at the same report site.
    expect_refused(rotate(grey, 30, &too_big, true), ZELK_Status::ERROR_ARGUMENT, engine,
                   "zelk_affineengine", 166, "fill 256");
    expect_refused(rotate(rgb, 30, &too_few, true), ZELK_Status::ERROR_ARGUMENT, engine,
                   "zelk_affineengine", 166, "too few fill values");
    expect_refused(rotate(bits3, 30, nullptr, true), ZELK_Status::ERROR_UNSUPPORTED, nn,
                   "zelk_affinennengine", 59, "1 bit x 3");
    expect_refused(rotate(wide, 30, nullptr, true), ZELK_Status::ERROR_UNSUPPORTED, nn,
                   "zelk_affinennengine", 59, "32 bits");
    expect_refused(affine_int(grey, 2.0, true), ZELK_Status::ERROR_ARGUMENT, engine,
                   "zelk_affineengine", 106, "unsigned image, int fill");
    // A scale of 0 makes the determinant 0. The case after it keeps an invertible scale of 1 and
    // spoils only the translation, which must be refused at the same site.
    expect_refused(affine_int(signed8, 0.0, false), ZELK_Status::ERROR_ARGUMENT, engine,
                   "zelk_affineengine", 309, "singular matrix");
    expect_refused(affine_int(signed8, 1.0, false, double{NAN}), ZELK_Status::ERROR_ARGUMENT,
                   engine, "zelk_affineengine", 309, "translation not a number");
    for (const double angle : {NAN, INFINITY, -INFINITY})
        expect_refused(rotate(grey, angle, nullptr, true), ZELK_Status::ERROR_ARGUMENT,
                       "ZELK_Rotate::engine()", "zelk_rotate", 153, "angle not finite");
    // grey only feeds the pipeline; the stage ignores the engine it is handed and passes null
    // instead.
    const auto null_rotate =
        zelk_test::run_pipeline(grey, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
            return zelk::ZELK_RotateNN(m).engine(nullptr, 30.0, nullptr, true, false);
        });
    expect_refused(null_rotate, ZELK_Status::ERROR_ARGUMENT, "ZELK_Rotate::engine()", "zelk_rotate",
                   148, "null input");
    const auto null_affine =
        zelk_test::run_pipeline(grey, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
            zelk::ZELK_AffineData<unsigned int> data(m);
            return zelk::ZELK_AffineNN(m).engine(nullptr, &data);
        });
    expect_refused(null_affine, ZELK_Status::ERROR_ARGUMENT, "ZELK_AffineNN::engine()",
                   "zelk_affinenn", 45, "null input, unsigned data");
    // Repeats the null input with int data, because unsigned and int data are expected to report
    // from different sites.
    const auto null_int =
        zelk_test::run_pipeline(grey, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
            zelk::ZELK_AffineData<int> data(m);
            return zelk::ZELK_AffineNN(m).engine(nullptr, &data);
        });
    expect_refused(null_int, ZELK_Status::ERROR_ARGUMENT, "ZELK_AffineNN::engine()",
                   "zelk_affinenn", 71, "null input, int data");
}

TEST(Rotate, DegenerateStepGivesNullWithoutReport)
{
    TestImage image = raw_image(5, 5, 1, 8, 1);
    image.data_type = ZELK_DataType::s_integer;
    // A scale of 1e17 inverts to a step of 1e-17, and infinity to 0. No engine is built although
    // the status stays SUCCESS, so a caller has to test the pointer as well. double{INFINITY}
    // gives the braced list a single element type, without which the loop does not compile.
    for (const double scale : {1e17, double{INFINITY}}) {
        const auto got = affine_int(image, scale, false);
        EXPECT_FALSE(got.built) << scale;
        EXPECT_EQ(got.status, ZELK_Status::SUCCESS) << scale;
        EXPECT_EQ(got.leaked, 0u) << scale;
    }
}

TEST(Rotate, AllocationFailuresLeaveNothingBehind)
{
    const TestImage image = raw_image(9, 7, 1, 8, 4);
    const std::vector<unsigned> fill{3};
    // The reference bytes come from a run with the default fail_at; the sweep then repeats the
    // same turn with its own n in that place.
    const auto expected = rotate(image, 33.0, &fill, true).bytes;
    zelk_test::expect_clean_allocation_failures(
        [&](std::size_t n) { return rotate(image, 33.0, &fill, true, n); }, expected);
}

}  // namespace

// Images much taller than one output line's reach are turned from a band of input lines (the
// output lines walk down the input for turns of less than 90 degrees either way).
TEST(Rotate, TallImagesTurnFromABandOfLines)
{
    // The helpers of the unnamed namespace closed above stay visible to the end of this source
    // file, so these tests can use them.
    const TestImage images[] = {raw_image(61, 400, 1, 1, 21), raw_image(50, 300, 1, 8, 22),
                                raw_image(40, 250, 3, 8, 23), raw_image(30, 200, 2, 16, 24)};
    const std::vector<unsigned> grey_fill{5};
    // The fill list fits only the 8-bit image of one channel; the others run without one and
    // expect 0 outside the input. 359 degrees has the sine and cosine of -1, so it is a small turn
    // despite the large number.
    for (const TestImage& image : images)
        for (const double angle : {1.5, 7.0, 30.0, 45.0, 80.0, -3.0, -44.0, -89.0, 359.0})
            for (const bool fit : {false, true})
                expect_rotation(image, angle,
                                image.channels == 1 && image.bits == 8 ? &grey_fill : nullptr, fit,
                                std::to_string(image.bits) + " bits x " +
                                    std::to_string(image.channels) + " tall, angle " +
                                    std::to_string(angle) + (fit ? ", fit" : ""));
}

TEST(Rotate, AllocationFailuresWhileTurningFromABand)
{
    const TestImage image = raw_image(23, 200, 3, 8, 25);
    const auto stage = [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_RotateNN(m).engine(in, 12.0, nullptr, true, false);
    };
    const auto want = zelk_test::run_pipeline(image, stage);
    ASSERT_EQ(want.status, ZELK_Status::SUCCESS);
    // A returned value of 3 or less fails the test, so a sweep that ends almost at once does not
    // count as a pass.
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(image, stage, want.bytes), 3u);
}

// The turn with fit sampled straight into a window against the turn followed by ZELK_Crop:
// the same bytes, size and report, for 1-, 8- and 16-bit images (16 bits sample in double),
// windows inside, on and over the right and bottom edges, and windows that start outside.
TEST(Rotate, CutTurnIsTheTurnThenTheCrop)
{
    const std::vector<unsigned> grey_fill{200};
    struct Case {
        TestImage image;
        const std::vector<unsigned>* fill;
    };
    const Case cases[] = {{raw_image(37, 90, 1, 1, 31), nullptr},
                          {raw_image(41, 70, 1, 8, 32), &grey_fill},
                          {raw_image(29, 35, 3, 8, 33), nullptr},
                          {raw_image(23, 31, 2, 16, 34), nullptr}};
    struct Window {
        std::uint32_t x, y, width, height;
    };
    // The longest diagonal among the images is about 96 pixels (36 by 89 between centres), so a
    // start at 200 lies outside every turned image. Sizes of 1000 and 5000 run over the edges, and
    // the last window has no width. At 1 bit, starts at 1, 3, 7 and 10 fall inside a byte.
    const Window windows[] = {{0, 0, 5, 5},      {3, 4, 20, 25},   {1, 0, 1, 1},
                              {10, 12, 1000, 9}, {7, 20, 9, 1000}, {0, 0, 5000, 5000},
                              {200, 0, 5, 5},    {0, 200, 5, 5},   {0, 0, 0, 5}};
    for (const Case& c : cases)
        for (const double angle : {-33.0, -4.5, 0.7, 12.0, 45.0, 90.0, 171.0})
            for (const Window& w : windows) {
                const std::string where = std::to_string(c.image.bits) + " bits x " +
                                          std::to_string(c.image.channels) + ", angle " +
                                          std::to_string(angle) + ", window " +
                                          std::to_string(w.x) + ", " + std::to_string(w.y) + " " +
                                          std::to_string(w.width) + "x" + std::to_string(w.height);
                // run(false) chains two engines and gives the reference; run(true) asks cut_engine
                // for the window directly.
                const auto run = [&](bool cut) {
                    return zelk_test::run_pipeline(c.image, [&](zelk::ZELK_Manager* m,
                                                                zelk::ZELK_Engine* in) {
                        // The stage declares no return type, so its return statements must agree
                        // on one; that is why the bare null below is cast.
                        zelk::ZELK_Vector<unsigned int> values(m);
                        if (c.fill != nullptr)
                            for (const unsigned v : *c.fill)
                                if (!values.push_back(v))
                                    return static_cast<zelk::ZELK_Engine*>(nullptr);
                        const auto* fill = c.fill != nullptr ? &values : nullptr;
                        zelk::ZELK_RotateNN rotate(m);
                        if (cut)
                            return rotate.cut_engine(in, angle, fill, w.x, w.y, w.width, w.height);
                        zelk::ZELK_Engine* turned = rotate.engine(in, angle, fill, true, false);
                        // A failed turn stops here, so its own report is the one compared and not
                        // one from ZELK_Crop about a null input.
                        return turned != nullptr
                                   ? zelk::ZELK_Crop(m).engine(turned, w.x, w.y, w.width, w.height)
                                   : nullptr;
                    });
                };
                const auto want = run(false);
                const auto got = run(true);
                EXPECT_EQ(got.status, want.status) << where;
                // Function and line are compared too, so the cut must refuse a bad window with the
                // very report the crop would give.
                EXPECT_EQ(got.function, want.function) << where;
                EXPECT_EQ(got.line, want.line) << where;
                EXPECT_EQ(got.width, want.width) << where;
                EXPECT_EQ(got.height, want.height) << where;
                EXPECT_EQ(got.bytes, want.bytes) << where;
                EXPECT_EQ(got.leaked, 0u) << where;
            }
}
