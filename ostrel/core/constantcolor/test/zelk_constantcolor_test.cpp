// Constant-colour images through a pipeline: every engine of the dispatch against a line built
// by hand, the 1-bit layouts, every refusal with its report, and the allocation-failure sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_colortype.h"
#include "zelk_constantcolor.h"
#include "zelk_constantcolorraw.h"
#include "zelk_expectrefusal.h"
#include "zelk_firstdifference.h"
#include "zelk_header.h"
#include "zelk_status.h"
#include "zelk_testengines.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_DataType;
using zelk::ZELK_Status;

// The header a test asks for. The defaults give a raw 5 x 3 image of one 8-bit u_integer channel
// without a palette, 15 bytes in all, and a test sets only the fields it is about.
struct Shape {
    std::uint32_t width = 5;
    std::uint32_t height = 3;
    std::uint16_t channels = 1;
    std::uint16_t bits = 8;
    const ZELK_DataType* type = ZELK_DataType::u_integer;
    const zelk::ZELK_EncodeType* encode = zelk::ZELK_EncodeType_raw::instance();
    bool palette = false;
};

// The constant image of shape with values V through ZELK_ConstantColor.
template <class V>
zelk_test::PipelineResult constant(const Shape& shape, const std::vector<V>& values,
                                   std::size_t fail_at = 0)
{
    // header and vector end with this lambda, while the engine it returns goes on to run. Every
    // image test therefore relies on the engine having taken what it needs from both during
    // engine().
    return zelk_test::run_source(
        [&](zelk::ZELK_Manager* m) -> zelk::ZELK_Engine* {
            zelk::ZELK_Header header(m);
            zelk_test::set_header(header, shape.width, shape.height, shape.channels, shape.bits);
            header.data_type(shape.type);
            header.encode_type(shape.encode);
            if (shape.palette)
                zelk_test::give_grey_palette(header);
            zelk::ZELK_Vector<V> vector(m);
            // The vector draws on the same manager as the engine, so a failed push_back has to be
            // passed on as null here too.
            for (const V v : values)
                if (!vector.push_back(v))
                    return nullptr;
            return zelk::ZELK_ConstantColor(m).engine(&header, &vector);
        },
        fail_at);
}

// height copies of the line of samples values[i % channels] as T, little-endian in memory.
template <class T, class V>
std::vector<unsigned char> reference(const Shape& shape, const std::vector<V>& values)
{
    std::vector<unsigned char> out;
    for (std::uint32_t y = 0; y < shape.height; ++y)
        for (std::uint32_t i = 0; i < shape.width * shape.channels; ++i) {
            // Narrows as engine() does after its range check: -1 as char becomes the byte 0xFF.
            // The modulo keeps the index below channels, so extra values never reach the expected
            // image. Rows follow each other without padding.
            const T sample = static_cast<T>(values[i % shape.channels]);
            unsigned char bytes[sizeof(T)];
            std::memcpy(bytes, &sample, sizeof(T));
            out.insert(out.end(), bytes, bytes + sizeof(T));
        }
    return out;
}

// Used for assertion messages only. s.type is dereferenced, so it must not be null.
std::string describe(const Shape& s)
{
    return std::string(s.type->name()) + " " + std::to_string(s.bits) + " bits x " +
           std::to_string(s.channels) + ", " + std::to_string(s.width) + " x " +
           std::to_string(s.height);
}

void expect_same(const std::vector<unsigned char>& got, const std::vector<unsigned char>& want,
                 const std::string& where)
{
    // A failed ASSERT in a void helper leaves only that helper, so the calling test carries on
    // with its next check.
    ASSERT_EQ(zelk_test::first_difference(got, want, 1), "") << where;
}

// Runs the overload of V on every channel count 1 to 4, values that differ per channel and
// one value more than the channels, and compares with the line built as T.
template <class T, class V>
void check_engine(std::uint16_t bits, const ZELK_DataType* type, const std::vector<V>& pool)
{
    for (std::uint16_t channels = 1; channels <= 4; ++channels)
        for (const std::uint32_t width : {1u, 7u}) {
            Shape shape;
            shape.width = width;
            shape.channels = channels;
            shape.bits = bits;
            shape.type = type;
            // Takes channels + 1 values, so pool needs at least five entries for the four-channel
            // round. The last one taken must still fit the sample type, since the range check
            // covers it, but it must not show in the image.
            const std::vector<V> values(pool.begin(), pool.begin() + channels + 1);
            const auto got = constant(shape, values);
            const std::string where = describe(shape);
            ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << where << ": " << got.function;
            EXPECT_EQ(got.width, width) << where;
            EXPECT_EQ(got.height, shape.height) << where;
            expect_same(got.bytes, reference<T>(shape, values), where);
            EXPECT_EQ(got.leaked, 0u) << where;
        }
}

TEST(ConstantColor, EverySampleTypeGivesItsLine)
{
    // The integer pools hold both ends of their range, which have to be accepted. The 16- and
    // 32-bit ones also hold a value such as 0x1234, whose bytes differ, so that swapped bytes
    // would show.
    const std::vector<unsigned> u8{255, 0, 17, 128, 1};
    const std::vector<int> s8{-1, 127, -128, 5, 0};
    const std::vector<unsigned> u16{65535, 0, 0x1234, 0x8001, 3};
    const std::vector<int> s16{-32768, 32767, -2, 0x1234, 9};
    const std::vector<unsigned> u32{0xFFFFFFFFu, 0, 0x12345678u, 0x80000000u, 4};
    // The lowest int is written as a difference because 2147483648 does not fit an int and would
    // take a wider type.
    const std::vector<int> s32{-2147483647 - 1, 2147483647, -3, 0x12345678, 6};
    const std::vector<float> f32{-1.5f, 3.4028235e38f, 0.0f, 1e-30f, 2.0f};
    const std::vector<double> f64{-1.5, 1.7976931348623157e308, 0.0, 1e-300, 2.0};
    // The explicit template argument is the sample type expected in the image, while the pool's
    // element type selects the overload. Here unsigned int values must come out as unsigned char.
    check_engine<unsigned char>(8, ZELK_DataType::u_integer, u8);
    check_engine<char>(8, ZELK_DataType::s_integer, s8);
    check_engine<unsigned short>(16, ZELK_DataType::u_integer, u16);
    check_engine<short>(16, ZELK_DataType::s_integer, s16);
    check_engine<unsigned int>(32, ZELK_DataType::u_integer, u32);
    check_engine<int>(32, ZELK_DataType::s_integer, s32);
    check_engine<float>(32, ZELK_DataType::floating, f32);
    check_engine<double>(64, ZELK_DataType::floating, f64);
}

// Spells the bytes out instead of calling reference. One channel of 4 x 2 pixels makes 8 bytes,
// and both unsigned 255 and signed -1 are stored as 0xFF.
TEST(ConstantColor, GreyWhiteAndSignedMinusOne)
{
    Shape grey;
    grey.width = 4;
    grey.height = 2;
    const auto white = constant<unsigned>(grey, {255});
    ASSERT_EQ(white.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(white.bytes, std::vector<unsigned char>(8, 255));
    Shape signed8 = grey;
    signed8.type = ZELK_DataType::s_integer;
    const auto minus = constant<int>(signed8, {-1});
    ASSERT_EQ(minus.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(minus.bytes, std::vector<unsigned char>(8, 0xFF));
}

// Ten 1-bit pixels take two bytes a line, and the six bits past the width are set along with the
// rest, so two lines give four bytes of 0xFF.
TEST(ConstantColor, OneBitOneChannelFillsWholeBytes)
{
    Shape shape;
    shape.width = 10;
    shape.height = 2;
    shape.bits = 1;
    const auto on = constant<unsigned>(shape, {1});
    ASSERT_EQ(on.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(on.bytes, (std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFF}));
    const auto off = constant<unsigned>(shape, {0});
    ASSERT_EQ(off.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(off.bytes, (std::vector<unsigned char>{0, 0, 0, 0}));
    // Only the top bit of this value is set. Testing its lowest bit, or casting it to unsigned
    // char first, would turn it into 0.
    const auto big = constant<unsigned>(shape, {0x80000000u});
    EXPECT_EQ(big.bytes, (std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(ConstantColor, OneBitChannelsAreInterleavedBits)
{
    Shape three;
    three.width = 2;
    three.height = 1;
    three.channels = 3;
    three.bits = 1;
    const auto got = constant<unsigned>(three, {1, 0, 1});
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS);
    // Two pixels of 1, 0, 1 give the bits 101101, and the two bits left over stay 0: 10110100 is
    // 0xB4.
    EXPECT_EQ(got.bytes, (std::vector<unsigned char>{0xB4}));
    // Every width up to three bytes of pixels and 2 to 4 channels, against a bit-by-bit line.
    for (std::uint16_t channels = 2; channels <= 4; ++channels)
        for (std::uint32_t width = 1; width <= 13; ++width) {
            Shape shape;
            shape.width = width;
            shape.height = 2;
            shape.channels = channels;
            shape.bits = 1;
            // One list serves every channel count: two channels use 1 and 0, four use 1, 0, 7 and
            // 0. The 7 shows that a value other than 1 also sets its bit, and the 9 is never
            // indexed.
            const std::vector<unsigned> values{1, 0, 7, 0, 9};
            // Rounds up to whole bytes: 3 channels at width 3 are 9 bits, and (9 + 7) / 8 gives 2
            // bytes.
            std::vector<unsigned char> line((channels * width + 7) / 8, 0);
            for (std::uint32_t b = 0; b < channels * width; ++b)
                if (values[b % channels] != 0)
                    line[b / 8] |= static_cast<unsigned char>(0x80 >> (b % 8));
            std::vector<unsigned char> want = line;
            // The second row is inserted from line and not from want itself, because a vector's
            // range insert must not be given iterators into that same vector.
            want.insert(want.end(), line.begin(), line.end());
            const auto r = constant(shape, values);
            ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << describe(shape);
            expect_same(r.bytes, want, describe(shape));
        }
}

// The palette does not alter the samples: the value 1 is written as it stands, giving 5 x 3 = 15
// bytes of 1.
TEST(ConstantColor, PaletteHeaderIsAccepted)
{
    Shape shape;
    shape.palette = true;
    const auto r = constant<unsigned>(shape, {1});
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << r.function;
    EXPECT_EQ(r.bytes, std::vector<unsigned char>(15, 1));
}

// One refused call with the report it must leave. The rows below give the four parts of site
// without inner braces, so their order has to stay that of the fields of ExpectedReport.
struct Refusal {
    const char* what;
    zelk_test::PipelineResult result;
    zelk_test::ExpectedReport site;
};

// The qualified call is needed, as the function in zelk_test has the same name; this one only
// unpacks the row.
void expect_refused(const Refusal& r)
{
    zelk_test::expect_refused(r.result, r.site, r.what);
}

TEST(ConstantColor, Refusals)
{
    const char* front = "ZELK_ConstantColorRaw::engine()";
    // The shared checks run in ZELK_ConstantColorRawEngineBase but report under this name, without
    // Base.
    const char* common = "ZELK_ConstantColorRawEngine::initiate()";
    const char* wide = "ZELK_ConstantColorRaw8xNBitsEngine::initiate()";
    const char* one = "ZELK_ConstantColorRaw1Engine::initiate()";
    // All the shapes below start from u8, directly or through s8, so a change to u8 reaches every
    // row that does not override the field.
    Shape u8;
    Shape s8 = u8;
    s8.type = ZELK_DataType::s_integer;
    Shape u16 = u8;
    u16.bits = 16;
    Shape s16 = s8;
    s16.bits = 16;
    Shape f32 = u8;
    f32.bits = 32;
    f32.type = ZELK_DataType::floating;
    Shape rgb = u8;
    rgb.channels = 3;
    Shape rle = u8;
    rle.bits = 1;
    rle.encode = zelk::ZELK_EncodeType_vy_rle::instance();
    Shape unknown1 = u8;
    unknown1.bits = 1;
    unknown1.type = ZELK_DataType::unknown;
    Shape u1 = u8;
    u1.bits = 1;
    Shape empty = u8;
    empty.width = 0;
    // The calls run while the array is built, and the expected sites show the order of the checks.
    // Range comes first, before any engine exists: 300 is refused at 180 although one channel
    // would never use it. -1 on a u_integer header fits char, so it gets as far as the engine and
    // fails at 87. An int on 1 bit goes to the int engine, which tests the bit count before the
    // data type and so reports 53.
    const Refusal cases[] = {
        {"256 on 8 bits", constant<unsigned>(u8, {256}), ZELK_Status::ERROR_ARGUMENT, front,
         "zelk_constantcolorraw", 180},
        {"65536 on 16 bits", constant<unsigned>(u16, {65535, 65536}), ZELK_Status::ERROR_ARGUMENT,
         front, "zelk_constantcolorraw", 180},
        {"extra value out of range", constant<unsigned>(u8, {1, 300}), ZELK_Status::ERROR_ARGUMENT,
         front, "zelk_constantcolorraw", 180},
        {"-129 on 8 bits", constant<int>(s8, {-129}), ZELK_Status::ERROR_ARGUMENT, front,
         "zelk_constantcolorraw", 122},
        {"128 on 8 bits", constant<int>(s8, {128}), ZELK_Status::ERROR_ARGUMENT, front,
         "zelk_constantcolorraw", 122},
        {"32768 on 16 bits", constant<int>(s16, {0, 32768}), ZELK_Status::ERROR_ARGUMENT, front,
         "zelk_constantcolorraw", 122},
        {"signed values on u_integer", constant<int>(u8, {-1}), ZELK_Status::ERROR_ARGUMENT, wide,
         "zelk_constantcolorraw8xnbitsengine_templ", 87},
        {"unsigned values on s_integer", constant<unsigned>(s16, {1}), ZELK_Status::ERROR_ARGUMENT,
         wide, "zelk_constantcolorraw8xnbitsengine_templ", 87},
        {"double on floating 32", constant<double>(f32, {1.0}), ZELK_Status::ERROR_ARGUMENT, wide,
         "zelk_constantcolorraw8xnbitsengine_templ", 87},
        {"int values on 1 bit", constant<int>(u1, {1}), ZELK_Status::ERROR_UNSUPPORTED, wide,
         "zelk_constantcolorraw8xnbitsengine_templ", 53},
        {"fewer values than channels", constant<unsigned>(rgb, {1, 2}), ZELK_Status::ERROR_ARGUMENT,
         common, "zelk_constantcolorrawengine_templ", 59},
        {"no values", constant<float>(f32, {}), ZELK_Status::ERROR_ARGUMENT, common,
         "zelk_constantcolorrawengine_templ", 59},
        {"not raw", constant<unsigned>(rle, {1}), ZELK_Status::ERROR_UNSUPPORTED, common,
         "zelk_constantcolorrawengine_templ", 52},
        {"1 bit of unknown type", constant<unsigned>(unknown1, {1}), ZELK_Status::ERROR_UNSUPPORTED,
         one, "zelk_constantcolorraw1engine_templ", 52},
        {"invalid header", constant<unsigned>(empty, {1}), ZELK_Status::ERROR_ARGUMENT,
         "ZELK_GenerateEngine::initiate()", "zelk_generateengine", 48},
    };
    for (const Refusal& r : cases)
        expect_refused(r);
}

// Builds its calls by hand because constant always passes both a header and a vector. Both
// refusals come from site 58, one reached through ZELK_ConstantColor and the other by calling
// ZELK_ConstantColorRaw directly.
TEST(ConstantColor, NullHeaderOrValuesAreRefused)
{
    const auto no_header = zelk_test::run_source([](zelk::ZELK_Manager* m) {
        zelk::ZELK_Vector<unsigned> values(m, 1, 0u);
        return zelk::ZELK_ConstantColor(m).engine(nullptr, &values);
    });
    expect_refused({"null header", no_header, ZELK_Status::ERROR_ARGUMENT,
                    "ZELK_ConstantColorRaw::engine()", "zelk_constantcolorraw", 58});
    const auto no_values = zelk_test::run_source([](zelk::ZELK_Manager* m) {
        zelk::ZELK_Header header(m);
        zelk_test::set_header(header, 2, 2);
        // The cast selects the double overload; a bare nullptr would match all four equally and
        // not compile.
        return zelk::ZELK_ConstantColorRaw(m).engine(
            &header, static_cast<const zelk::ZELK_Vector<double>*>(nullptr));
    });
    expect_refused({"null values", no_values, ZELK_Status::ERROR_ARGUMENT,
                    "ZELK_ConstantColorRaw::engine()", "zelk_constantcolorraw", 58});
}

TEST(ConstantColor, LineBeyondThirtyTwoBitsIsRefused)
{
    // 0x80000000 pixels of 4 channels at 4 bytes are 2^35 bytes a line. Cut to 32 bits that count
    // would be 0, so the refusal depends on line_bytes noticing the overflow. It comes before the
    // line is allocated.
    Shape huge;
    huge.width = 0x80000000u;
    huge.height = 1;
    huge.bits = 32;
    huge.channels = 4;
    const auto r = constant<unsigned>(huge, {1, 2, 3, 4});
    expect_refused({"huge line", r, ZELK_Status::ERROR_UNSUPPORTED,
                    "ZELK_ConstantColorRawEngine::initiate()", "zelk_constantcolorrawengine_templ",
                    52});
}

// The sweep's n reaches run_source as fail_at. Unsigned values on 8 bits take the longest route,
// with a narrowed copy of the values as well as the engine's line, so the allocations of both are
// covered. The expected image is 6 x 3 x 4 = 72 bytes.
TEST(ConstantColor, AllocationFailuresLeaveNothingBehind)
{
    Shape shape;
    shape.width = 6;
    shape.height = 4;
    shape.channels = 3;
    const std::vector<unsigned> values{1, 2, 3};
    const auto expected = reference<unsigned char>(shape, values);
    zelk_test::expect_clean_allocation_failures(
        [&](std::size_t n) { return constant(shape, values, n); }, expected);
}

}  // namespace
