// The 1-bit to 1-bit route of data-type conversion: the input, its inversion or a constant
// image, checked bit by bit against v = bit x scale + offset >= 0.5 for every sample, with what
// the route built, NaN factors, several channels, the refusals with their sites and
// allocation-failure sweeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "zelk_constantcolorraw1engine_templ.h"
#include "zelk_convertdatatype.h"
#include "zelk_convertdatatype1bit.h"
#include "zelk_expectrefusal.h"
#include "zelk_not.h"
#include "zelk_sampletest.h"
#include "zelk_status.h"

namespace {

using zelk::ZELK_DataType;
using zelk::ZELK_Status;
using zelk_test::TestImage;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
constexpr double EPS = 2.220446049250313e-16;

TestImage bilevel(std::uint32_t width, std::uint32_t height, std::uint16_t channels,
                  std::uint32_t seed)
{
    const std::uint32_t line = (std::uint32_t{channels} * width + 7) / 8;
    return TestImage{width, height, channels, 1, zelk_test::noise_bytes(line * height, seed)};
}

// The samples of a 1-bit image, one 0 or 1 per entry; the bits after a line's last sample are
// not image data and are left out.
std::vector<unsigned char> bits_of_image(const std::vector<unsigned char>& bytes,
                                         const TestImage& shape)
{
    const std::uint32_t samples = std::uint32_t{shape.channels} * shape.width;
    const std::uint32_t line = (samples + 7) / 8;
    std::vector<unsigned char> out;
    for (std::uint32_t y = 0; y < shape.height && (y + 1) * line <= bytes.size(); ++y) {
        for (std::uint32_t i = 0; i < samples; ++i)
            out.push_back((bytes[y * line + i / 8] >> (7 - i % 8)) & 1u);
    }
    return out;
}

// Each sample b becomes 1 exactly when b x scale + offset >= 0.5 (false for NaN).
std::vector<unsigned char> reference(const TestImage& image, double scale, double offset)
{
    std::vector<unsigned char> out = bits_of_image(image.bytes, image);
    for (unsigned char& b : out) {
        const double v = b != 0 ? scale + offset : offset;
        b = v >= 0.5 ? 1 : 0;
    }
    return out;
}

enum class Built { input, inversion, constant };

struct Case {
    double scale;
    double offset;
    Built built;
};

// What the route returned for the stage's input.
Built built_from(zelk::ZELK_Engine* out, zelk::ZELK_Engine* input)
{
    if (out == input)
        return Built::input;
    if (dynamic_cast<zelk::ZELK_OpNotEngine*>(out) != nullptr)
        return Built::inversion;
    EXPECT_NE(dynamic_cast<zelk::ZELK_ConstantColorRaw1Engine<unsigned int>*>(out), nullptr);
    return Built::constant;
}

const Case cases[] = {
    {1, 0, Built::input},
    {-1, 1, Built::inversion},
    {0, 0.5, Built::constant},
    {0.2, 0.2, Built::constant},
    {0.3, 0.2, Built::input},
    {nan, 0, Built::constant},
    {0, nan, Built::constant},
    {nan, 1, Built::inversion},
    {2, 0, Built::input},
    {-0.5, 1, Built::constant},
    {inf, 0, Built::input},
    {-inf, 1, Built::inversion},
    {inf, -inf, Built::constant},
    {1, -0.5, Built::input},
    {0.5 - EPS, 0, Built::constant},
    {-1, 0.5, Built::inversion},
    {-1e300, 1e300, Built::inversion},
};

// Through the data-type front end (its target type differs from the source's, so even
// scale 1, offset 0 reaches the route) and through the route's own front end.
TEST(ConvertDataType1bitTo1bit, EveryBitFollowsTheThreshold)
{
    const TestImage images[] = {bilevel(13, 3, 1, 21), bilevel(5, 2, 3, 22), bilevel(8, 2, 1, 23),
                                bilevel(1, 4, 1, 24)};
    for (const bool front : {true, false}) {
        for (const TestImage& image : images) {
            for (const Case& c : cases) {
                Built built = Built::input;
                const auto r = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
                    zelk::ZELK_Engine* out =
                        front ? zelk::ZELK_ConvertDataType(m).engine(
                                    input, ZELK_DataType::s_integer, 1, c.scale, c.offset)
                              : zelk::ZELK_ConvertDataType1bit(m).engine(input, c.scale, c.offset);
                    built = built_from(out, input);
                    return out;
                });
                const char* via = front ? "ZELK_ConvertDataType" : "ZELK_ConvertDataType1bit";
                EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " " << r.line;
                EXPECT_EQ(built, c.built) << via << " scale " << c.scale << " offset " << c.offset;
                EXPECT_EQ(bits_of_image(r.bytes, image), reference(image, c.scale, c.offset))
                    << via << " " << image.width << " x " << image.height << " x " << image.channels
                    << " scale " << c.scale << " offset " << c.offset;
                EXPECT_EQ(r.bits, 1);
                EXPECT_EQ(r.channels, image.channels);
                EXPECT_EQ(r.data_type, ZELK_DataType::u_integer);
                EXPECT_EQ(r.leaked, 0u);
            }
        }
    }
}

TEST(ConvertDataType1bitTo1bit, HandWorkedLines)
{
    auto run = [](const TestImage& image, double scale, double offset) {
        return zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
            return zelk::ZELK_ConvertDataType(m).engine(input, ZELK_DataType::u_integer, 1, scale,
                                                        offset);
        });
    };
    const TestImage one{8, 1, 1, 1, {0xA5}};
    EXPECT_TRUE(run(one, 1, 0).same_engine);
    EXPECT_EQ(run(one, -1, 1).bytes, (std::vector<unsigned char>{0x5A}));
    EXPECT_EQ(run(one, 0, 0.5).bytes, (std::vector<unsigned char>{0xFF}));
    EXPECT_EQ(run(one, 0.2, 0.2).bytes, (std::vector<unsigned char>{0x00}));
    // Three channels of three pixels: nine set sample bits, then seven bits past the line.
    const TestImage three{3, 1, 3, 1, {0x12, 0x00}};
    EXPECT_EQ(run(three, 0, 1).bytes, (std::vector<unsigned char>{0xFF, 0x80}));
    EXPECT_EQ(run(three, nan, 0).bytes, (std::vector<unsigned char>{0x00, 0x00}));
}

struct Refusal {
    const char* what;
    bool palette;
    const zelk::ZELK_EncodeType* encode_type;
    double scale;
    double offset;
    const char* function;
    const char* file;
    int line;
};

// A palette is refused by the route itself; a run-length input keeps its identity and its
// inversion, and the constant image, which is raw only, refuses it.
TEST(ConvertDataType1bitTo1bit, RefusalsReportTheirSite)
{
    const auto* raw = zelk::ZELK_EncodeType_raw::instance();
    const auto* rle = zelk::ZELK_EncodeType_vy_rle::instance();
    const char* route = "ZELK_ConvertDataType1bit::engine()";
    const Refusal refusals[] = {
        {"palette, identity", true, raw, 2, 0, route, "zelk_convertdatatype1bit", 57},
        {"palette, inversion", true, raw, -1, 1, route, "zelk_convertdatatype1bit", 57},
        {"palette, constant", true, raw, 0, 0, route, "zelk_convertdatatype1bit", 57},
        {"vy_rle, constant", false, rle, 0, 1, "ZELK_ConstantColorRawEngine::initiate()",
         "zelk_constantcolorrawengine_templ", 52},
    };
    for (const bool front : {true, false}) {
        for (const Refusal& c : refusals) {
            TestImage image = bilevel(9, 2, 1, 5);
            image.encode_type = c.encode_type;
            const auto r = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
                if (c.palette)
                    zelk_test::give_palette(input);
                if (front)
                    return zelk::ZELK_ConvertDataType(m).engine(input, ZELK_DataType::u_integer, 1,
                                                                c.scale, c.offset);
                return zelk::ZELK_ConvertDataType1bit(m).engine(input, c.scale, c.offset);
            });
            zelk_test::expect_refused(r, ZELK_Status::ERROR_UNSUPPORTED, c.function, c.file, c.line,
                                      c.what);
        }
    }
    zelk_test::expect_null_refused(
        [](auto* m) { return zelk::ZELK_ConvertDataType1bit(m).engine(nullptr, -1, 1); },
        "ZELK_ConvertDataType1bit::engine()", "zelk_convertdatatype1bit", 51);
}

TEST(ConvertDataType1bitTo1bit, AllocationFailuresLeaveNothingBehind)
{
    const TestImage image = bilevel(7, 3, 3, 31);
    for (const Case& c : {Case{-1, 1, Built::inversion}, Case{0, 1, Built::constant},
                          Case{nan, nan, Built::constant}}) {
        const auto bits = reference(image, c.scale, c.offset);
        const std::uint32_t line = (3 * 7 + 7) / 8;
        // The route writes the bits past a line's samples its own way; the sweep compares
        // whole bytes, so they are taken from a run that does not fail.
        const auto whole = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
            return zelk::ZELK_ConvertDataType1bit(m).engine(input, c.scale, c.offset);
        });
        ASSERT_EQ(bits_of_image(whole.bytes, image), bits);
        ASSERT_EQ(whole.bytes.size(), line * image.height);
        EXPECT_GT(zelk_test::expect_clean_allocation_failures(
                      image,
                      [&](auto* m, auto* input) {
                          return zelk::ZELK_ConvertDataType(m).engine(
                              input, ZELK_DataType::u_integer, 1, c.scale, c.offset);
                      },
                      whole.bytes),
                  0u);
    }
}

}  // namespace
