// Crop and rotate: the record and its geometry against hand-worked boxes, the validity test with
// sizes past 16 bits, the refusals with their reports, and round trips: rectangles of block
// content drawn turned by known angles (both ways, near 0 and up to 44 degrees, boxes touching
// the page edges) come back upright, for grey, colour and 1-bit pages; the record's rotator and
// an allocation-failure sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_cropandrotate.h"
#include "zelk_cropandrotateparam.h"
#include "zelk_drawnobject.h"
#include "zelk_expectrefusal.h"
#include "zelk_rotate.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_CropAndRotate;
using zelk::ZELK_CropAndRotateParam;
using zelk::ZELK_Status;
using Param = zelk::ZELK_CropAndRotate::Param;

// Degrees per radian: multiplying turns an std::atan result into degrees, dividing turns a test
// angle into radians.
constexpr double DEGREES = 57.29577951308232;

// A null fill and a null rotator stand for fill value 0 and ZELK_RotateNN, so these cases vary the
// box and the offsets alone.
Param record(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h, std::int32_t a,
             std::int32_t b)
{
    return Param(x, y, w, h, a, b, nullptr, nullptr);
}

TEST(CropAndRotateParam, RecordBoxes)
{
    const Param box = record(3, 4, 10, 6, 2, 5);
    EXPECT_FALSE(box.empty);
    EXPECT_EQ(box.x1, 12u);
    EXPECT_EQ(box.y1, 9u);
    EXPECT_EQ(box.width(), 10u);
    EXPECT_EQ(box.height(), 6u);
    const Param no_width = record(3, 4, 0, 6, 0, 0);  // x1 = 2 lies before x0
    EXPECT_TRUE(no_width.empty);
    EXPECT_EQ(no_width.width(), 0u);
    // The height given was 6, but the empty flag zeroes both sizes.
    EXPECT_EQ(no_width.height(), 0u);
    const Param wrapped = record(0, 0, 0, 6, 0, 0);  // x1 wraps to the last column
    // 0xFFFFFFFF is not below x0, so the flag stays false, and x1 - x0 + 1 wraps back to 0. This
    // is why is_valid_param tests the sizes for 0 as well as the flag.
    EXPECT_FALSE(wrapped.empty);
    EXPECT_EQ(wrapped.width(), 0u);
    EXPECT_TRUE(Param().empty);
}

struct GeometryCase {
    std::uint32_t w, h;
    std::int32_t a, b;
    double angle;
    std::uint32_t x0, x1, y0, y1;  // inner box, when turned
};

TEST(CropAndRotateParam, HandWorkedGeometry)
{
    const double t = std::atan(10.0 / 30.0) * DEGREES;  // 18.43 degrees
    // First row worked: 100^2 - 4*30*30 = 6400 is solvable and 60^2 - 4*20*80 = -2800 is not, so a
    // becomes (100 - 80) / 2 = 10. The sides are sqrt(90^2 + 30^2) = 94.87 and sqrt(10^2 + 30^2) =
    // 31.62, the turned box is 113.84 x 88.54. Then x0 = (113.84 - 94.87 + 1) / 2 = 9.99, cut to
    // 9, and x1 = 9 + 94.87, cut to 103; y0 and y1 follow in the same way.
    const GeometryCase cases[] = {
        // a is recomputed from b: a' = 10; the long side runs down to the right.
        {100, 60, 20, 30, -t, 9, 103, 28, 59},
        // The same box turned on its side: b is recomputed, b' = 10, the turn is clockwise.
        {60, 100, 30, 20, 90.0 - std::atan(30.0 / 10.0) * DEGREES, 28, 59, 9, 103},
        {100, 100, 50, 50, -45.0, 0, 0, 0, 0},  // exactly 45 degrees gives -45
        {100, 60, 0, 0, 0.0, 0, 0, 0, 0},       // axis-parallel: b' is 0
        {100, 60, 0, 60, 0.0, 0, 0, 0, 0},      // axis-parallel: atan 0
        {100, 60, 100, 0, 0.0, 0, 0, 0, 0},
    };
    for (const GeometryCase& c : cases) {
        const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) + " a " +
                                  std::to_string(c.a) + " b " + std::to_string(c.b);
        // The origin (7, 9) must show up in outer alone: inner is measured in the turned crop and
        // does not depend on where the box lies in the image.
        const ZELK_CropAndRotateParam g(record(7, 9, c.w, c.h, c.a, c.b));
        EXPECT_EQ(g.outer.x0, 7u) << where;
        EXPECT_EQ(g.outer.x1, 7 + c.w - 1) << where;
        EXPECT_EQ(g.outer.y0, 9u) << where;
        EXPECT_EQ(g.outer.y1, 9 + c.h - 1) << where;
        EXPECT_FALSE(g.inner.empty) << where;
        EXPECT_NEAR(g.angle, c.angle, 1e-12) << where;
        // The rows without a turn and the 45 degree row hold zeros as placeholders for the inner
        // box, so their comparison ends with the angle.
        if (c.angle == 0.0 || c.a == 50)
            continue;
        EXPECT_EQ(g.inner.x0, c.x0) << where;
        EXPECT_EQ(g.inner.x1, c.x1) << where;
        EXPECT_EQ(g.inner.y0, c.y0) << where;
        EXPECT_EQ(g.inner.y1, c.y1) << where;
    }
}

TEST(CropAndRotateParam, HugeBoxesSaturate)
{
    // The turned box of a 2^32 - 1 square at 45 degrees is wider than 32 bits.
    const ZELK_CropAndRotateParam g(record(0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x7FFFFFFF, 0x7FFFFFFF));
    // The squares here are near 2^64, beyond the 53 bits a double holds exactly, so the recomputed
    // offset is slightly off and the tolerance is wider than the 1e-12 above.
    EXPECT_NEAR(g.angle, -45.0, 1e-6);
    // The turned box is about 6.07e9 wide and the object about 3.04e9, so x0 is about 1.52e9 and
    // still fits. Adding the object's side gives about 4.56e9, past 32 bits, and the end values
    // must stick at the maximum instead of wrapping.
    EXPECT_GT(g.inner.x0, 0x40000000u);
    EXPECT_EQ(g.inner.x1, 0xFFFFFFFFu);
    EXPECT_EQ(g.inner.y1, 0xFFFFFFFFu);
}

struct ValidityCase {
    const char* what;
    Param region;
    bool valid;
};

TEST(CropAndRotate, ValidityTest)
{
    // One solvable equation is enough. In the first row 60^2 = 3600 is below 4*20*80 = 6400, but
    // 100^2 = 10000 is not below 4*30*30 = 3600, so the record is valid. Negative offsets are read
    // as unsigned and fail as larger than the box: -1 becomes 4294967295. The largest box passes
    // by exactly 1: W^2 is 2^64 - 2^33 + 1 and 4b(H - b) is 2^64 - 2^33, both of which still fit
    // in 64 bits.
    const ValidityCase cases[] = {
        {"offsets inside", record(0, 0, 100, 60, 20, 30), true},
        {"a at the width", record(0, 0, 100, 60, 100, 0), true},
        {"a past the width", record(0, 0, 100, 60, 101, 0), false},
        {"b past the height", record(0, 0, 100, 60, 0, 61), false},
        {"negative a", record(0, 0, 100, 60, -1, 0), false},
        {"negative b", record(0, 0, 100, 60, 0, -5), false},
        {"1 x 1", record(4, 4, 1, 1, 0, 0), false},
        {"1 x 2", record(4, 4, 1, 2, 0, 1), true},
        {"empty", record(4, 4, 0, 0, 0, 0), false},
        {"no width, wrapped", record(0, 0, 0, 5, 0, 0), false},
        {"no height, wrapped", record(0, 0, 5, 0, 0, 0), false},
        // W x W and 4 b (H - b) leave 32 bits: both products wrap to a false refusal there.
        {"65536 square", record(0, 0, 65536, 65536, 1, 1), true},
        {"largest box", record(0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x7FFFFFFF, 0x7FFFFFFF), true},
    };
    for (const ValidityCase& c : cases)
        EXPECT_EQ(ZELK_CropAndRotate::is_valid_param(c.region), c.valid) << c.what;
}

zelk_test::TestImage image_of(const zelk_test::DrawnObject& o)
{
    return {o.page_width, o.page_height, o.channels, o.bits, o.page};
}

zelk_test::TestImage grey_page(std::uint32_t w, std::uint32_t h)
{
    return {w, h, 1, 8, std::vector<unsigned char>(std::size_t{w} * h, 9)};
}

// The region pointer is handed on as it is, null included, so that the missing-record case reaches
// the engine's own check.
zelk_test::PipelineResult straighten(const zelk_test::TestImage& image, const Param* region,
                                     int* origin = nullptr, std::size_t fail_at = 0)
{
    return zelk_test::run_pipeline(
        image,
        [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            return ZELK_CropAndRotate(m).engine(in, region, origin);
        },
        fail_at);
}

// The engine checks in a fixed order: input, image format, record. The numbers 63, 69 and 75 are
// the ones it puts into its three reports and tell which check refused; they have to change here
// whenever they change there.
TEST(CropAndRotate, Refusals)
{
    const char* method = "ZELK_CropAndRotate::engine()";
    const char* file = "zelk_cropandrotate";
    const zelk_test::TestImage page = grey_page(20, 10);
    // Valid for a 20 x 10 page (10^2 is not below 4*2*4), so the refusals that use it come from
    // the input and not from the record.
    const Param fine = record(2, 2, 10, 6, 3, 2);
    const auto null_input = zelk_test::run_pipeline(page, [&](zelk::ZELK_Manager* m, auto*) {
        return ZELK_CropAndRotate(m).engine(nullptr, &fine, nullptr);
    });
    zelk_test::expect_refused(null_input, ZELK_Status::ERROR_ARGUMENT, method, file, 63, "null");

    // Two bytes per sample: 20 * 10 * 2 = 400 bytes.
    zelk_test::TestImage sixteen{20, 10, 1, 16, std::vector<unsigned char>(400, 1)};
    zelk_test::TestImage signed8 = page;
    signed8.data_type = zelk::ZELK_DataType::s_integer;
    // One bit per sample is accepted with a single channel, so three must be refused. A line is 24
    // * 3 = 72 bits or 9 bytes, and ten lines make 90.
    zelk_test::TestImage bilevel3{24, 10, 3, 1, std::vector<unsigned char>(90, 0)};
    for (const auto* image : {&sixteen, &signed8, &bilevel3})
        zelk_test::expect_refused(straighten(*image, &fine), ZELK_Status::ERROR_UNSUPPORTED, method,
                                  file, 69, std::to_string(image->bits) + " bits");

    // The last three records pass is_valid_param and are refused for their start alone. A start
    // equal to the page size is already outside, and 0x80000000 must compare as a large unsigned
    // value, not as a negative one.
    const ValidityCase refused[] = {
        {"no record", Param(), false},
        {"a past the width", record(2, 2, 10, 6, 11, 2), false},
        {"1 x 1", record(2, 2, 1, 1, 0, 0), false},
        {"x at the width", record(20, 2, 4, 4, 0, 0), false},
        {"y at the height", record(2, 10, 4, 4, 0, 0), false},
        {"x far outside", record(0x80000000u, 2, 4, 4, 0, 0), false},
    };
    zelk_test::expect_refused(straighten(page, nullptr), ZELK_Status::ERROR_ARGUMENT, method, file,
                              75, "null record");
    for (const ValidityCase& c : refused)
        zelk_test::expect_refused(straighten(page, &c.region), ZELK_Status::ERROR_ARGUMENT, method,
                                  file, 75, c.what);
}

// Half the diagonal of a 110 x 70 object is about 65.2 pixels, so around this centre it stays
// inside the 220 x 200 page at any angle and its box is not clipped.
zelk_test::DrawnObject centred(double degrees, std::uint16_t channels, std::uint16_t bits)
{
    return zelk_test::draw_object({220, 200, 110, 70, degrees, 110.3, 99.6}, channels, bits);
}

void expect_round_trip(const zelk_test::DrawnObject& o, const std::string& where)
{
    const Param region(o.x, o.y, o.width, o.height, o.top_offset, o.left_offset, nullptr, nullptr);
    // Preset to values the engine does not produce here, so an origin left unwritten fails the
    // last check.
    int origin[2] = {-1, -1};
    const zelk_test::PipelineResult r = straighten(image_of(o), &region, origin);
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << where << ": " << r.function << " " << r.line;
    EXPECT_EQ(r.leaked, 0u) << where;
    EXPECT_EQ(zelk_test::straightened_mismatch(o, r.bytes, r.width, r.height), "") << where;
    // The angle is taken from the record and not from the drawing, because whole-pixel offsets can
    // round a small turn away: at 0.4 degrees the top corner's offset rounds to 0, the geometry
    // gives no turn and the origin must be 0, 0.
    const bool upright = ZELK_CropAndRotateParam(region).angle == 0.0;
    EXPECT_EQ(upright, origin[0] == 0 && origin[1] == 0) << where;
}

TEST(CropAndRotate, TurnedRectanglesComeBackUpright)
{
    // The angles stay below 45 degrees on both sides. Beyond that the geometry turns the object
    // the shorter way onto its other side, width and height change places and the size check
    // against the drawn object fails.
    const double angles[] = {-44, -30, -12, -2.1, -0.4, 0, 0.4, 2.1, 12, 30, 44};
    for (const std::uint16_t channels : {1, 3})
        for (const double angle : angles)
            expect_round_trip(centred(angle, channels, 8),
                              std::to_string(channels) + " channels, " + std::to_string(angle));
    for (const double angle : angles)
        expect_round_trip(centred(angle, 1, 1), "1 bit, " + std::to_string(angle));
}

TEST(CropAndRotate, BoxesTouchingThePageEdges)
{
    for (const double angle : {-15.0, -3.0, 0.0, 3.0, 15.0}) {
        // The page is the object's box: every side of the box lies on an edge of the page.
        const double t = angle / DEGREES;
        // The bounding box of a turned 110 x 70 rectangle. At 15 degrees it is 124.37 x 96.08, and
        // cutting it to a 124 x 96 page makes the object reach all four edges.
        const double ext_w = 110 * std::fabs(std::cos(t)) + 70 * std::fabs(std::sin(t));
        const double ext_h = 110 * std::fabs(std::sin(t)) + 70 * std::fabs(std::cos(t));
        const auto page_w = static_cast<std::uint32_t>(ext_w);
        const auto page_h = static_cast<std::uint32_t>(ext_h);
        const zelk_test::DrawnObject o = zelk_test::draw_object(
            {page_w, page_h, 110, 70, angle, page_w / 2.0, page_h / 2.0}, 3, 8);
        const std::string where = "angle " + std::to_string(angle);
        // These four checks secure the premise: if the drawn box were smaller than the page, the
        // round trip would no longer test a box on the edges.
        ASSERT_EQ(o.x, 0) << where;
        ASSERT_EQ(o.y, 0) << where;
        ASSERT_EQ(o.width, static_cast<std::int32_t>(page_w)) << where;
        ASSERT_EQ(o.height, static_cast<std::int32_t>(page_h)) << where;
        expect_round_trip(o, where);
    }
}

// A rotator that counts its calls, keeps the fill values and the fit flag it was given and
// samples by nearest neighbour.
class CountingRotator : public zelk::ZELK_RotateNN {
public:
    using ZELK_Rotate::engine;
    using ZELK_RotateNN::ZELK_RotateNN;
    // The five-argument call made by turn_and_cut arrives in this overload, so the override sees
    // the angle, fill and fit already gathered in one record.
    zelk::ZELK_Engine* engine(zelk::ZELK_Engine* input,
                              const zelk::ZELK_AffineData<unsigned int>* data) override
    {
        ++calls;
        fill.assign(data->fill.begin(), data->fill.end());
        fit = data->fit != 0;
        return ZELK_RotateNN::engine(input, data);
    }
    int calls = 0;
    std::vector<unsigned> fill;
    bool fit = false;
};

TEST(CropAndRotate, RecordsRotatorTurnsMultiBitImagesOnly)
{
    for (const std::uint16_t bits : {8, 1}) {
        const zelk_test::DrawnObject o = centred(12, 1, bits);
        // The rotator lives inside the lambda, so its findings are copied out here before it is
        // destroyed.
        struct {
            int calls = 0;
            std::vector<unsigned> fill;
            bool fit = false;
        } seen;
        const auto r =
            zelk_test::run_pipeline(image_of(o), [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                CountingRotator rotator(m);
                zelk::ZELK_Vector<unsigned int> fill(m);
                // The cast gives this early return the same type as the final one, which a lambda
                // with a deduced return type requires.
                if (!fill.push_back(bits == 8 ? 77u : 1u))
                    return static_cast<zelk::ZELK_Engine*>(nullptr);
                const Param region(o.x, o.y, o.width, o.height, o.top_offset, o.left_offset, &fill,
                                   &rotator);
                zelk::ZELK_Engine* out = ZELK_CropAndRotate(m).engine(in, &region, nullptr);
                seen.calls = rotator.calls;
                seen.fill = rotator.fill;
                seen.fit = rotator.fit;
                return out;
            });
        ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << bits;
        EXPECT_EQ(zelk_test::straightened_mismatch(o, r.bytes, r.width, r.height), "") << bits;
        if (bits == 1) {
            EXPECT_EQ(seen.calls, 0) << "1-bit images are turned by ZELK_RotateNN";
            continue;
        }
        // Exactly one turn per region: the crop is turned whole and then cut.
        EXPECT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.fill, std::vector<unsigned>{77u});  // the record's fill values
        EXPECT_TRUE(seen.fit);
    }
}

TEST(CropAndRotate, AxisParallelRegionIsThePlainCrop)
{
    const zelk_test::DrawnObject o = centred(0, 1, 8);
    // With a = 0 and b equal to the height, atan(0 / b) is 0, so the engine returns the crop
    // without sampling and the bytes can be compared without tolerance.
    const Param region(o.x, o.y, o.width, o.height, 0, o.height, nullptr, nullptr);
    int origin[2] = {-1, -1};
    const auto r = straighten(image_of(o), &region, origin);
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    // The sizes are asserted first because the loop below indexes both buffers by them.
    ASSERT_EQ(r.width, static_cast<std::uint32_t>(o.width));
    ASSERT_EQ(r.height, static_cast<std::uint32_t>(o.height));
    for (std::uint32_t y = 0; y < r.height; ++y)
        for (std::uint32_t x = 0; x < r.width; ++x)
            ASSERT_EQ(r.bytes[y * r.width + x], o.page[(o.y + y) * o.page_width + o.x + x])
                << x << "," << y;
    EXPECT_EQ(origin[0], 0);
    EXPECT_EQ(origin[1], 0);
}

TEST(CropAndRotate, AllocationFailures)
{
    // A turned colour object takes the longer path of crop and rotation, which gives the sweep
    // more allocations to fail.
    const zelk_test::DrawnObject o = centred(-12, 3, 8);
    const Param region(o.x, o.y, o.width, o.height, o.top_offset, o.left_offset, nullptr, nullptr);
    const std::size_t failed =
        zelk_test::expect_allocation_sweep(image_of(o), [&](zelk::ZELK_Manager* m, auto* in) {
            return ZELK_CropAndRotate(m).engine(in, &region, nullptr);
        });
    // Keeps the test from passing on a sweep that met hardly any failing allocation.
    EXPECT_GT(failed, 3u);
}

}  // namespace
