// The 1-bit routes of data-type conversion: from 1 bit to every sample type and from every
// sample type to 1 bit, against references written out per bit, with extreme values and NaN,
// lines that end inside a byte, the refusals with their reports and allocation-failure sweeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "zelk_convert1to8xnbitsengine.h"
#include "zelk_convertdatatype.h"
#include "zelk_convertdatatypefrom1bit.h"
#include "zelk_convertdatatypefrom1bitengine_templ.h"
#include "zelk_convertdatatypeto1bit.h"
#include "zelk_convertdatatypeto1bitengine_templ.h"
#include "zelk_expectrefusal.h"
#include "zelk_sampletest.h"
#include "zelk_status.h"

namespace {

using zelk::ZELK_DataType;
using zelk::ZELK_Status;
using zelk_test::TestImage;

// Builds a 1-bit image from reproducible filler bytes. The lines are packed one after another,
// each starting on a whole byte, and channels are simply further samples within the line.
TestImage bilevel(std::uint32_t width, std::uint32_t height, std::uint16_t channels,
                  std::uint32_t seed)
{
    // The sample count is rounded up to whole bytes: 5 pixels of 3 channels are 15 bits, (15 + 7)
    // / 8 = 2 bytes, with one spare bit at the end.
    const std::uint32_t line = (std::uint32_t{channels} * width + 7) / 8;
    // The filler also covers the spare bits after a line's last sample, so a route that took them
    // for samples could give a wrong result here.
    return TestImage{width, height, channels, 1, zelk_test::noise_bytes(line * height, seed)};
}

// Sample i of a line is bit 7 - i mod 8 of byte i / 8: offset when clear, scale + offset when
// set, each stored by the rule of T.
template <class T> std::vector<T> from_1bit(const TestImage& image, double scale, double offset)
{
    const std::uint32_t samples = std::uint32_t{image.channels} * image.width;
    const std::uint32_t line = (samples + 7) / 8;
    std::vector<T> out;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t i = 0; i < samples; ++i) {
            // The highest bit comes first: sample 9 is in byte 1 and is shifted down by 7 - 1 = 6.
            const bool set = (image.bytes[y * line + i / 8] >> (7 - i % 8)) & 1u;
            // The value is selected, not computed as bit x scale + offset. With an infinite or NaN
            // scale the product 0 x scale is NaN, while a clear bit must still give plain offset.
            out.push_back(zelk_test::reference_store<T>(set ? scale + offset : offset));
        }
    }
    return out;
}

// Bit i of a line is 1 exactly when sample x scale >= 0.5 - offset; unused low bits are 0.
template <class T>
std::vector<unsigned char> to_1bit(const std::vector<T>& in, std::uint32_t samples, double scale,
                                   double offset)
{
    const std::uint32_t line = (samples + 7) / 8;
    // The number of lines comes from the data, so in.size() must be a multiple of samples and
    // samples must not be 0. With 36 values and 9 samples a line this gives 4 lines of 2 bytes.
    std::vector<unsigned char> out(in.size() / samples * line, 0);
    for (std::size_t k = 0; k < in.size(); ++k) {
        const std::size_t y = k / samples;
        const std::size_t i = k % samples;
        // The form of the comparison matters, because adding the offset first can round
        // differently. For sample -1, scale 1e-40 and offset 0.5, -1e-40 >= 0 is false and the bit
        // stays 0, whereas -1e-40 + 0.5 rounds to 0.5 and would pass. A NaN on either side also
        // compares false and leaves 0.
        if (static_cast<double>(in[k]) * scale >= 0.5 - offset)
            out[y * line + i / 8] |= static_cast<unsigned char>(0x80u >> (i % 8));
    }
    return out;
}

struct Factors {
    double scale;
    double offset;
};

const double nan = std::numeric_limits<double>::quiet_NaN();
// The gap between 1.0 and the next larger double, so 1.0 - EPS / 2 is the largest double below 1.
constexpr double EPS = 2.220446049250313e-16;
const double inf = std::numeric_limits<double>::infinity();

// The fixture holds no state; it exists so that gtest runs each typed test once for every entry of
// Types. A new sample type needs an entry there to be covered.
template <class T> class ConvertDataType1bit : public ::testing::Test {
};
using Types =
    ::testing::Types<unsigned char, char, unsigned short, short, unsigned int, int, float, double>;
TYPED_TEST_SUITE(ConvertDataType1bit, Types);

TYPED_TEST(ConvertDataType1bit, FromOneBitStoresBothValuesByTheRuleOfTheTarget)
{
    using T = TypeParam;
    // The pairs sit on the edges of the store rule. 300 is beyond the 8-bit types, 1e39 beyond
    // float but not double, and -2147483649 is one below the smallest int. With (-1, 0.5) a set
    // bit is -0.5, stored as 0 by unsigned and -1 by signed types, and a clear bit is 0.5, stored
    // as 1. A NaN scale spoils only the set bits, a NaN offset both values.
    const Factors factors[] = {{255, 0},   {300, 0},      {-1, 0.5},         {-1.5, 0},
                               {1e39, 0},  {-1e39, 2.5},  {nan, 0},          {1, nan},
                               {inf, 0},   {65535, -0.5}, {4294967295.0, 0}, {-2147483649.0, 0},
                               {0.25, 7.5}};
    // Lines of 13, 15, 8 and 1 samples: two that end inside their second byte, one that fills its
    // byte exactly, and one that uses a single bit.
    const TestImage images[] = {bilevel(13, 3, 1, 1), bilevel(5, 2, 3, 2), bilevel(8, 2, 1, 3),
                                bilevel(1, 3, 1, 4)};
    for (const TestImage& image : images) {
        for (const Factors& f : factors) {
            const auto r = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
                return zelk::ZELK_ConvertDataTypeFrom1bit(m).engine(
                    input, zelk_test::data_type_of<T>(), zelk_test::bits_of<T>(), f.scale,
                    f.offset);
            });
            const auto got = zelk_test::samples_of<T>(r.bytes);
            const auto want = from_1bit<T>(image, f.scale, f.offset);
            // An index of -1 means that all samples agree. Comparing the vectors with == would not
            // do, because float and double targets keep NaN and NaN never equals itself.
            const long at = zelk_test::first_difference(got, want);
            EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " " << r.line;
            EXPECT_EQ(at, -1) << zelk_test::type_name<T>() << " " << image.width << " x "
                              << image.height << " x " << image.channels << " scale " << f.scale
                              << " offset " << f.offset << ", sample " << at;
            EXPECT_EQ(r.leaked, 0u);
        }
    }
}

TYPED_TEST(ConvertDataType1bit, ToOneBitComparesWithTheThreshold)
{
    using T = TypeParam;
    // Each pair moves the threshold 0.5 - offset or the product. 1/255 splits 8-bit samples
    // between 127 and 128; (2, -100) asks for sample x 2 >= 100.5, so integers pass from 51; -1e10
    // puts the threshold beyond every integer type. A NaN factor clears every bit, and an infinite
    // scale turns sample 0 into NaN, which gives 0.
    const Factors factors[] = {{1.0 / 255, 0}, {1, 0.5}, {1, 0},   {-1, 0},
                               {1e-40, 0.5},   {nan, 0}, {1, nan}, {2, -100},
                               {1, -1e10},     {0, 0.5}, {inf, 0}, {-inf, 1}};
    // Pairs of width and channels, giving 9, 16, 9 and 10 samples a line; only the 16 end on a
    // byte boundary.
    const std::uint32_t widths[][2] = {{9, 1}, {16, 1}, {3, 3}, {5, 2}};
    for (const auto& wc : widths) {
        const std::uint32_t samples = wc[0] * wc[1];
        // Four lines of samples. The factor 4 must match the height passed to sample_image, since
        // to_1bit works out its line count from the size of this vector.
        const std::vector<T> in = zelk_test::test_samples<T>(samples * 4, wc[0]);
        const TestImage image =
            zelk_test::sample_image(wc[0], 4, static_cast<std::uint16_t>(wc[1]), in);
        for (const Factors& f : factors) {
            const auto r = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
                return zelk::ZELK_ConvertDataTypeTo1bit(m).engine(input, ZELK_DataType::u_integer,
                                                                  f.scale, f.offset);
            });
            EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " " << r.line;
            // Whole bytes are compared, so the unused low bits of each output line must be 0 as
            // well.
            EXPECT_EQ(r.bytes, to_1bit(in, samples, f.scale, f.offset))
                << zelk_test::type_name<T>() << " " << wc[0] << " x 4 x " << wc[1] << " scale "
                << f.scale << " offset " << f.offset;
            EXPECT_EQ(r.leaked, 0u);
        }
    }
}

TEST(ConvertDataType1bit, HandWorkedValues)
{
    // The source byte 0x80 holds one set and one clear sample, so each result reads as {scale +
    // offset, offset} after storing.
    auto from = [](double scale, double offset, const ZELK_DataType* type, std::uint16_t bits) {
        return zelk_test::run_pipeline(TestImage{2, 1, 1, 1, {0x80}}, [&](auto* m, auto* input) {
            return zelk::ZELK_ConvertDataTypeFrom1bit(m).engine(input, type, bits, scale, offset);
        });
    };
    const auto* u = ZELK_DataType::u_integer;
    EXPECT_EQ(from(300, 0, u, 8).bytes, (std::vector<unsigned char>{255, 0}));
    // The set sample is -0.5, below the smallest unsigned value, and becomes 0; the clear one is
    // trunc(0.5 + 0.5) = 1.
    EXPECT_EQ(from(-1, 0.5, u, 8).bytes, (std::vector<unsigned char>{0, 1}));
    // Signed types round half away from zero, so -1.5 becomes -2 and not -1.
    EXPECT_EQ(zelk_test::samples_of<char>(from(-1.5, 0, ZELK_DataType::s_integer, 8).bytes),
              (std::vector<char>{-2, 0}));
    EXPECT_EQ(zelk_test::samples_of<float>(from(1e39, 0, ZELK_DataType::floating, 32).bytes),
              (std::vector<float>{3.4028234663852886e38f, 0.0f}));
    // Ten samples: the second byte gives two from its high bits.
    const auto ten = zelk_test::run_pipeline(TestImage{10, 1, 1, 1, {0x0F, 0xBF}}, [](auto* m,
                                                                                      auto* in) {
        return zelk::ZELK_ConvertDataTypeFrom1bit(m).engine(in, ZELK_DataType::u_integer, 8, 9, 1);
    });
    // 0x0F gives four samples of 1 and four of 9 + 1 = 10. 0xBF begins with bits 1 and 0, giving
    // 10 and 1; its six remaining bits are set but lie past the line and must add nothing.
    EXPECT_EQ(ten.bytes, (std::vector<unsigned char>{1, 1, 1, 1, 10, 10, 10, 10, 10, 1}));
    auto to = [](const TestImage& image, double scale, double offset) {
        return zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
            return zelk::ZELK_ConvertDataTypeTo1bit(m).engine(input, ZELK_DataType::u_integer,
                                                              scale, offset);
        });
    };
    // 128 / 255 is about 0.502 and sets the first bit; 127 / 255 is about 0.498 and leaves the
    // second clear.
    EXPECT_EQ(to(TestImage{2, 1, 1, 8, {128, 127}}, 1.0 / 255, 0).bytes,
              (std::vector<unsigned char>{0x80}));
    const auto nine =
        to(zelk_test::sample_image<short>(9, 1, 1, {0, -1, 5, -7, 0, 0, -2, 3, 1}), 1, 0.5);
    // The threshold is 0.5 - 0.5 = 0, so zero itself passes. The first eight samples give
    // 10101101, which is 0xAD, and the ninth opens a new byte with its highest bit.
    EXPECT_EQ(nine.bytes, (std::vector<unsigned char>{0xAD, 0x80}));
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    // NaN gives 0 and 1.0 gives 1, hence the second-highest bit alone.
    EXPECT_EQ(to(zelk_test::sample_image<float>(2, 1, 1, {fnan, 1.0f}), 1, 0).bytes,
              (std::vector<unsigned char>{0x40}));
}

// The front end gives the values of the store rule for 1-bit sources whatever route it takes
// (the expansion for integral factors into 8 or 16 integer bits, else from 1 bit).
TYPED_TEST(ConvertDataType1bit, FrontEndFromOneBitGivesTheSameValuesOnEveryRoute)
{
    using T = TypeParam;
    // The pairs fall on both sides of the choice of route, depending on T. With (-40000, 32767)
    // the scale does not fit a short, but both results, -7233 and 32767, do; with (300, -20) the
    // results 280 and -20 are both out of range for unsigned char and must come out as 255 and 0.
    const Factors factors[] = {{255, 0},   {65535, 0}, {4294967295.0, 0}, {-1, 0},
                               {300, -20}, {1, 5},     {-40000, 32767},   {1.0 - EPS / 2, 0},
                               {2.5, 0.5}, {nan, 1},   {0, -129},         {-2147483648.0, 0}};
    const TestImage image = bilevel(11, 3, 2, 9);
    for (const Factors& f : factors) {
        const auto r = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
            return zelk::ZELK_ConvertDataType(m).engine(input, zelk_test::data_type_of<T>(),
                                                        zelk_test::bits_of<T>(), f.scale, f.offset);
        });
        const auto got = zelk_test::samples_of<T>(r.bytes);
        EXPECT_EQ(zelk_test::first_difference(got, from_1bit<T>(image, f.scale, f.offset)), -1)
            << zelk_test::type_name<T>() << " scale " << f.scale << " offset " << f.offset;
        EXPECT_EQ(r.leaked, 0u);
    }
}

// What the front end built for a 1-bit image of 8 x 2 into (type, bits).
template <class Engine>
bool takes(const ZELK_DataType* type, std::uint16_t bits, double scale, double offset,
           std::vector<unsigned char>* bytes = nullptr)
{
    bool is = false;
    const auto r =
        zelk_test::run_pipeline(TestImage{8, 2, 1, 1, {0xA5, 0x0F}}, [&](auto* m, auto* input) {
            // The engine's type is tested inside the builder, while the pointer is at hand; the
            // pipeline then still runs it, so one call checks both the route and the bytes. A null
            // or different engine leaves the answer false.
            zelk::ZELK_Engine* out =
                zelk::ZELK_ConvertDataType(m).engine(input, type, bits, scale, offset);
            is = dynamic_cast<Engine*>(out) != nullptr;
            return out;
        });
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS);
    if (bytes != nullptr)
        *bytes = r.bytes;
    return is;
}

// Pins which engine the front end chooses. The source starts with 0xA5, bits 1 and 0, so for 8-bit
// targets bytes[0] is the stored value of a set bit and bytes[1] that of a clear one.
TEST(ConvertDataTypeRoutes, OneBitSources)
{
    using zelk::ZELK_Convert1To8xNBitsEngine;
    using zelk::ZELK_ConvertDataTypeFrom1bitEngine;
    const auto* u = ZELK_DataType::u_integer;
    const auto* s = ZELK_DataType::s_integer;
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(takes<ZELK_Convert1To8xNBitsEngine<unsigned char>>(u, 8, 255, 0, &bytes));
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 0);
    // 300 is integral but does not fit 8 bits, so the expansion is passed over and the other
    // engine saturates it to 255.
    EXPECT_TRUE(takes<ZELK_ConvertDataTypeFrom1bitEngine<unsigned char>>(u, 8, 300, 0, &bytes));
    EXPECT_EQ(bytes[0], 255);
    // Integral and in range, yet a 32-bit target still goes to the engine that converts from 1
    // bit.
    EXPECT_TRUE(takes<ZELK_ConvertDataTypeFrom1bitEngine<unsigned int>>(u, 32, 4294967295.0, 0));
    EXPECT_TRUE(takes<ZELK_Convert1To8xNBitsEngine<char>>(s, 8, -1, 0, &bytes));
    EXPECT_EQ(static_cast<char>(bytes[0]), -1);
    // A scale one step below 1 still takes the expansion, and the stored value must be 1, as
    // rounding gives, not the 0 of a plain truncation.
    EXPECT_TRUE(takes<ZELK_Convert1To8xNBitsEngine<unsigned char>>(u, 8, 1.0 - EPS / 2, 0, &bytes));
    EXPECT_EQ(bytes[0], 1);
    EXPECT_TRUE(takes<ZELK_Convert1To8xNBitsEngine<unsigned short>>(u, 16, 65535, 0));
    // The scale alone is out of range for short, but the two results, -65535 + 32767 = -32768 and
    // 32767, are exactly its limits, so the expansion applies.
    EXPECT_TRUE(takes<ZELK_Convert1To8xNBitsEngine<short>>(s, 16, -65535, 32767));
    EXPECT_TRUE(takes<ZELK_ConvertDataTypeFrom1bitEngine<short>>(s, 16, 0.5, 0));
    EXPECT_TRUE(
        takes<ZELK_ConvertDataTypeFrom1bitEngine<float>>(ZELK_DataType::floating, 32, 2, 0));
}

TEST(ConvertDataTypeRoutes, MultiBitToOneBit)
{
    bool is = false;
    const auto r = zelk_test::run_pipeline(
        TestImage{4, 1, 1, 8, {0, 127, 128, 255}}, [&](auto* m, auto* input) {
            zelk::ZELK_Engine* out = zelk::ZELK_ConvertDataType(m).engine(
                input, ZELK_DataType::u_integer, 1, 1.0 / 255, 0);
            is = dynamic_cast<zelk::ZELK_ConvertDataTypeTo1bitEngine<unsigned char>*>(out) !=
                 nullptr;
            return out;
        });
    EXPECT_TRUE(is);
    // Only 128 and 255 reach 0.5 after scaling, so the bits are 0011 followed by four unused
    // zeros.
    EXPECT_EQ(r.bytes, (std::vector<unsigned char>{0x30}));
}

// One refused call and the place its report must name. That place is a position in the engine's
// source, so an edit that shifts the reporting statement has to be matched in the table.
struct Refusal {
    const char* what;
    bool to;  // to 1 bit, else from 1 bit
    std::uint16_t src_bits;
    bool palette;
    std::uint16_t bits;  // target bits (from 1 bit)
    int line;
};

TEST(ConvertDataType1bit, RefusalsReportTheirSite)
{
    // When converting from 1 bit, a source of the wrong depth and a palette are reported at one
    // site, an unusable target depth at another. In the rows to 1 bit the target depth is not
    // used.
    const Refusal cases[] = {
        {"from: 12 target bits", false, 1, false, 12, 111},
        {"from: 4 target bits", false, 1, false, 4, 111},
        {"from: 1 target bit", false, 1, false, 1, 111},
        {"from: 8-bit source", false, 8, false, 8, 104},
        {"from: palette", false, 1, true, 8, 104},
        {"to: 4-bit source", true, 4, false, 1, 103},
        {"to: 1-bit source", true, 1, false, 1, 103},
        {"to: palette", true, 8, true, 1, 103},
    };
    for (const Refusal& c : cases) {
        // Eight pixels of src_bits bits take src_bits bytes a line, so two lines need 2 x src_bits
        // bytes.
        TestImage image{8, 2, 1, c.src_bits, std::vector<unsigned char>(2 * c.src_bits, 0x5A)};
        const auto r = zelk_test::run_pipeline(image, [&](auto* m, zelk::ZELK_Engine* input) {
            // The palette is attached before the engine is built, so that an image otherwise fit
            // for conversion is refused for its palette alone.
            if (c.palette)
                zelk_test::give_palette(input);
            if (c.to)
                return zelk::ZELK_ConvertDataTypeTo1bit(m).engine(input, ZELK_DataType::u_integer,
                                                                  1, 0);
            return zelk::ZELK_ConvertDataTypeFrom1bit(m).engine(input, ZELK_DataType::u_integer,
                                                                c.bits, 255, 0);
        });
        zelk_test::expect_refused(r, ZELK_Status::ERROR_UNSUPPORTED,
                                  c.to ? "ZELK_ConvertDataTypeTo1bitEngine::initiate()"
                                       : "ZELK_ConvertDataTypeFrom1bitEngine::initiate()",
                                  c.to ? "zelk_convertdatatypeto1bitengine_templ"
                                       : "zelk_convertdatatypefrom1bitengine_templ",
                                  c.line, c.what);
    }
    // A null input is reported by the front end's engine() call, not by initiate() as in the cases
    // above.
    zelk_test::expect_null_refused(
        [](auto* m) {
            return zelk::ZELK_ConvertDataTypeFrom1bit(m).engine(nullptr, ZELK_DataType::u_integer,
                                                                8, 255, 0);
        },
        "ZELK_ConvertDataTypeFrom1bit::engine()", "zelk_convertdatatypefrom1bit", 58);
    zelk_test::expect_null_refused(
        [](auto* m) {
            return zelk::ZELK_ConvertDataTypeTo1bit(m).engine(nullptr, ZELK_DataType::u_integer, 1,
                                                              0);
        },
        "ZELK_ConvertDataTypeTo1bit::engine()", "zelk_convertdatatypeto1bit", 57);
}

TEST(ConvertDataType1bit, AllocationFailuresLeaveNothingBehind)
{
    const TestImage image = bilevel(11, 3, 1, 8);
    // The values expected once allocation succeeds are -2.5 + 0.5 = -2 for a set bit and 0.5 for a
    // clear one. The result must also be above 0, which a sweep returning nothing would not meet.
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(
                  image,
                  [](auto* m, auto* input) {
                      return zelk::ZELK_ConvertDataTypeFrom1bit(m).engine(
                          input, ZELK_DataType::floating, 32, -2.5, 0.5);
                  },
                  zelk_test::bytes_of(from_1bit<float>(image, -2.5, 0.5))),
              0u);
    // Thirty samples make 3 lines of 10. The threshold 0.5 - 0.25 = 0.25 with scale 1e-6 lies near
    // sample 250000.
    const std::vector<int> in = zelk_test::test_samples<int>(30, 2);
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(
                  zelk_test::sample_image(10, 3, 1, in),
                  [](auto* m, auto* input) {
                      return zelk::ZELK_ConvertDataTypeTo1bit(m).engine(
                          input, ZELK_DataType::u_integer, 1e-6, 0.25);
                  },
                  to_1bit(in, 10, 1e-6, 0.25)),
              0u);
}

}  // namespace

namespace {

// An output line that leaves 32 bits is refused instead of wrapping into a short block.
TEST(ConvertDataType1bit, OutputLinesBeyondThirtyTwoBitsAreRefused)
{
    // Three channels of 0xFFFFFFFF pixels need 12884901885 bytes a line at 8 bits. The image
    // carries no data, so the refusal has to come before a line is read; source and target depth
    // are both valid, which leaves the size as the only cause.
    TestImage image{0xFFFFFFFFu, 1, 3, 1, {}};
    const auto r = zelk_test::run_pipeline(image, [](auto* m, auto* input) {
        return zelk::ZELK_ConvertDataTypeFrom1bit(m).engine(input, ZELK_DataType::u_integer, 8, 255,
                                                            0);
    });
    zelk_test::expect_refused(
        r, ZELK_Status::ERROR_UNSUPPORTED, "ZELK_ConvertDataTypeFrom1bitEngine::initiate()",
        "zelk_convertdatatypefrom1bitengine_templ", 111, "3 x 0xFFFFFFFF bytes");
}

}  // namespace
