// Pixel operators on two images through pipelines: every operator tag and sample type the
// dispatch serves, placed inside, partly outside and beyond the base, against a naive reference
// that walks the base pixel by pixel; the saturation rules at each type's limits; the 1-bit
// engines at every bit offset; and every refusal with its code and site.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "zelk_expectreport.h"
#include "zelk_oppixels_templ.h"
#include "zelk_oppixelstest.h"
#include "zelk_or.h"
#include "zelk_overwrite.h"

namespace {

using namespace zelk;
using zelk_test::expect_report;
using zelk_test::OpImage;
using Bytes = std::vector<unsigned char>;
using P = ZELK_PixelOperator;

// ---- the reference ------------------------------------------------------------------------

// Saturates a value computed exactly in a wider type.
template <class T, class W> T clamp_to(W v)
{
    // The limits are widened to W before the comparison, so a value outside T is caught before the
    // narrowing cast. For T = short, 300 * 300 = 90000 is above 32767 and becomes 32767.
    if (v > static_cast<W>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    // With an unsigned W the lower limit is 0 and this test cannot succeed, so an unsigned
    // difference that has already wrapped cannot be repaired here. The unsigned Sub in reference()
    // therefore decides its zero before subtracting.
    if (v < static_cast<W>(std::numeric_limits<T>::lowest()))
        return std::numeric_limits<T>::lowest();
    return static_cast<T>(v);
}

// Gives the expected sample for one base sample b and one operand sample o. The first three tags
// follow one rule for every type they are used with. The arithmetic tags then split by sample
// type, and in those branches a tag that is neither Add nor Sub is computed as Multiply.
template <class Op, class T> T reference(T b, T o)
{
    if constexpr (P::is<Op, P::Overwrite>) {
        return o;
    } else if constexpr (P::is<Op, P::Or>) {
        // Types narrower than int are promoted by the bitwise or, so the result is cast back to T.
        return static_cast<T>(b | o);
    } else if constexpr (P::is<Op, P::MultiplyWithNormalization>) {
        // The product of two 32-bit maxima still fits in 64 bits. The braces reject a signed T at
        // compile time, because converting it to an unsigned type is a narrowing conversion.
        const std::uint64_t product = std::uint64_t{b} * std::uint64_t{o};
        // Integer division drops the fraction. For unsigned char, 200 * 100 = 20000, and 20000 /
        // 255 gives 78.
        return static_cast<T>(product / std::numeric_limits<T>::max());
    } else if constexpr (std::is_same_v<T, double>) {
        const double big = std::numeric_limits<double>::max();
        // There is no wider type to compute in here, so overflow shows up as an infinity: 1e308 +
        // 1e308 becomes +inf and is then replaced by the largest double.
        const double v = P::is<Op, P::Add> ? b + o : P::is<Op, P::Sub> ? b - o : b * o;
        if (std::isnan(v))
            return -big;
        // An infinity becomes the largest double of its own sign, whether it came from an operand
        // or from overflow.
        return std::isfinite(v) ? v : v > 0 ? big : -big;
    } else if constexpr (std::is_same_v<T, float>) {
        // Widening first keeps results beyond the float range finite: 3e38f + 3e38f is about 6e38
        // in double, which the comparisons below can then clamp.
        const double v = P::is<Op, P::Add>   ? double{b} + double{o}
                         : P::is<Op, P::Sub> ? double{b} - double{o}
                                             : double{b} * double{o};
        if (v > std::numeric_limits<float>::max())
            return std::numeric_limits<float>::max();
        if (v < -std::numeric_limits<float>::max())
            return -std::numeric_limits<float>::max();
        // A NaN fails both comparisons above and comes through as NaN, unlike the double branch,
        // which turns it into the negative largest value. Infinite results have been clamped by
        // this point.
        return static_cast<float>(v);
    } else if constexpr (std::is_unsigned_v<T>) {
        // Exact in 64 bits for every unsigned type up to 32 bits.
        const std::uint64_t wb = b;
        const std::uint64_t wo = o;
        // Testing before subtracting matters: 5 - 7 in 64 unsigned bits wraps to a huge value,
        // which clamp_to would turn into the type's maximum instead of 0.
        if constexpr (P::is<Op, P::Sub>)
            return wb < wo ? T{0} : static_cast<T>(wb - wo);
        else if constexpr (P::is<Op, P::Add>)
            return clamp_to<T>(wb + wo);
        else
            return clamp_to<T>(wb * wo);
    } else {
        // 64 signed bits hold every sum, difference and product of two 32-bit values; the largest
        // magnitude is 2^62, from the lowest int times itself. Plain char comes here where the
        // platform makes it signed.
        const std::int64_t wb = b;
        const std::int64_t wo = o;
        return clamp_to<T>(P::is<Op, P::Add> ? wb + wo : P::is<Op, P::Sub> ? wb - wo : wb * wo);
    }
}

// The base with the operand combined into it from (x, y), pixel by pixel.
template <class Op, class T>
Bytes expected(const OpImage& base, const OpImage& operand, std::int64_t x, std::int64_t y)
{
    // Starting from a copy of the base leaves pixels that the operand does not reach unchanged.
    Bytes out = base.bytes;
    const std::int64_t c = base.channels;
    for (std::int64_t row = 0; row < base.height; ++row) {
        // Maps a base row to an operand row. With y = -1, base row 0 reads operand row 1; with y =
        // 2, base rows 0 and 1 give negative rows and are skipped. The signed 64-bit type is what
        // lets those negatives be seen.
        const std::int64_t orow = row - y;
        if (orow < 0 || orow >= operand.height)
            continue;
        for (std::int64_t col = 0; col < base.width; ++col) {
            const std::int64_t ocol = col - x;
            if (ocol < 0 || ocol >= operand.width)
                continue;
            for (std::int64_t k = 0; k < c; ++k) {
                // Lines are taken as packed, with no padding between them. In a 13-pixel-wide
                // image of three channels, row 2, column 3, channel 1 is sample (2 * 13 + 3) * 3 +
                // 1 = 88, which is byte 176 for a 2-byte type.
                const std::size_t at =
                    static_cast<std::size_t>(((row * base.width + col) * c + k) * sizeof(T));
                // The operand is indexed with its own width but the base's channel count, so both
                // images must have the same number of channels.
                const std::size_t from =
                    static_cast<std::size_t>(((orow * operand.width + ocol) * c + k) * sizeof(T));
                T b;
                T o;
                // Samples are copied out of the byte buffers, which avoids reading them through a
                // pointer of another type.
                std::memcpy(&b, base.bytes.data() + at, sizeof(T));
                std::memcpy(&o, operand.bytes.data() + from, sizeof(T));
                const T r = reference<Op, T>(b, o);
                std::memcpy(out.data() + at, &r, sizeof(T));
            }
        }
    }
    return out;
}

// ---- samples ------------------------------------------------------------------------------

// Samples over the whole range of T, with the values that test saturation mixed in.
template <class T> std::vector<T> samples(std::size_t n, std::uint32_t seed)
{
    std::vector<T> out(n);
    if constexpr (std::is_floating_point_v<T>) {
        const T big = std::numeric_limits<T>::max();
        // Adding 0.75 * big to itself passes the upper limit, and adding -2/3 * big to itself
        // passes the lower one. Both divide before multiplying so that the constants themselves
        // stay finite.
        const T special[] = {T(0),
                             T(1.5),
                             T(-2.25),
                             big,
                             -big,
                             big / T(2) * T(1.5),
                             -big / T(3) * T(2),
                             std::numeric_limits<T>::infinity(),
                             -std::numeric_limits<T>::infinity(),
                             std::numeric_limits<T>::quiet_NaN(),
                             T(1e-30),
                             T(-7),
                             T(123.375)};
        // Noise bytes only choose positions in the table, so every floating-point sample is one of
        // the listed values.
        const auto picks = zelk_test::noise<std::uint8_t>(n, seed);
        for (std::size_t i = 0; i < n; ++i)
            out[i] = special[picks[i] % (sizeof(special) / sizeof(T))];
    } else {
        out = zelk_test::noise<T>(n, seed);
        // Some samples at the limits and near zero.
        for (std::size_t i = 0; i < n; i += 5)
            out[i] =
                (i / 5) % 2 != 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::lowest();
        // Writes 2, 0, 1 in turn at indices 2, 9, 16 and so on. It runs after the limit values and
        // wins where both patterns meet, as at index 30.
        for (std::size_t i = 2; i < n; i += 7)
            out[i] = static_cast<T>(i % 3);
    }
    return out;
}

// Builds an image whose bits per sample follow from sizeof(T) and whose lines are packed, the
// layout expected() indexes. The caller passes the type tag separately, so it has to agree with T.
template <class T>
OpImage image_of(std::uint32_t w, std::uint32_t h, std::uint16_t channels,
                 const ZELK_DataType* type, std::uint32_t seed)
{
    // Starting the product with a std::size_t makes the whole multiplication run in that type.
    const std::vector<T> v = samples<T>(std::size_t{w} * h * channels, seed);
    OpImage image{w, h, channels, static_cast<std::uint16_t>(8 * sizeof(T)), type, {}};
    image.bytes.resize(v.size() * sizeof(T));
    std::memcpy(image.bytes.data(), v.data(), image.bytes.size());
    return image;
}

// The floating-point test has to come first, because std::is_signed_v is also true for float and
// double.
template <class T> const ZELK_DataType* type_of()
{
    if constexpr (std::is_floating_point_v<T>)
        return ZELK_DataType::floating;
    else if constexpr (std::is_signed_v<T>)
        return ZELK_DataType::s_integer;
    else
        return ZELK_DataType::u_integer;
}

// ---- every tag and type over several placements --------------------------------------------

struct Placement {
    std::uint32_t w0, h0, w1, h1;
    // Position of the operand's top left pixel in base coordinates; negative values put it left of
    // or above the base.
    std::int32_t x, y;
};

// A 5 x 4 operand at (10, 5) on a 13 x 7 base meets only columns 10 to 12 and rows 5 to 6. At (-1,
// -1) the 20 x 10 operand spans columns -1 to 18 and hangs over the base on all sides. The 9 x 6
// cases reduce the overlap to a single column, row or pixel.
const Placement PLACEMENTS[] = {
    {13, 7, 5, 4, 0, 0},  {13, 7, 5, 4, 3, 2},     {13, 7, 5, 4, -2, -1}, {13, 7, 5, 4, 10, 5},
    {13, 7, 5, 4, -3, 5}, {13, 7, 20, 10, -1, -1}, {13, 7, 20, 10, 0, 0}, {13, 7, 20, 10, 5, 5},
    {13, 7, 13, 7, 0, 0}, {9, 6, 3, 2, 8, 0},      {9, 6, 3, 2, 0, 5},    {9, 6, 1, 1, -0, 0}};

// Hides the tag and sample type behind a plain function pointer, so that one parameterised test
// can hold cases of different template arguments.
struct TypedCase {
    std::string name;
    void (*run)(const char* name);
};

// Runs one tag and type over every placement, with one and three channels, and compares each
// result with expected(). The seeds vary with the operand's width and x, so the sample data
// changes between placements.
template <class Op, class T> void run_case(const char* name)
{
    for (std::uint16_t channels : {1, 3}) {
        for (const Placement& p : PLACEMENTS) {
            const OpImage base = image_of<T>(p.w0, p.h0, channels, type_of<T>(), 1 + p.w1);
            const OpImage operand = image_of<T>(p.w1, p.h1, channels, type_of<T>(), 7 + p.x);
            const auto r = zelk_test::run_oppixels(
                base, operand, [&](ZELK_Manager* m, ZELK_Engine* b, ZELK_Engine* o) {
                    return ZELK_OpPixelsUnMasked<Op>(m).engine(b, o, p.x, p.y);
                });
            const std::string what = std::string(name) + ", " + std::to_string(channels) +
                                     " channels, base " + std::to_string(p.w0) + "x" +
                                     std::to_string(p.h0) + ", operand " + std::to_string(p.w1) +
                                     "x" + std::to_string(p.h1) + " at (" + std::to_string(p.x) +
                                     ", " + std::to_string(p.y) + ")";
            // ASSERT leaves only this function, so a pipeline that fails skips the remaining
            // placements of the same tag and type. It also requires the function to return void.
            ASSERT_EQ(r.status, ZELK_Status::SUCCESS)
                << what << ": " << r.function << " " << r.line;
            EXPECT_EQ(r.leaked, 0u) << what;
            // The result keeps the base's size even when the operand is larger: 20 x 10 over 13 x
            // 7 still gives 13 x 7.
            EXPECT_EQ(r.width, p.w0) << what;
            EXPECT_EQ(r.height, p.h0) << what;
            // An empty string means that no difference was found; otherwise the text becomes part
            // of the failure message.
            EXPECT_EQ(zelk_test::first_difference(r.bytes, expected<Op, T>(base, operand, p.x, p.y),
                                                  sizeof(T)),
                      "")
                << what;
        }
    }
}

template <class Op, class T> TypedCase typed(const char* name)
{
    return {name, &run_case<Op, T>};
}

class EveryTagAndType : public testing::TestWithParam<TypedCase> {};

TEST_P(EveryTagAndType, MatchesTheNaiveReference)
{
    GetParam().run(GetParam().name.c_str());
}

// Each entry instantiates run_case, so reference() must compile for the pair; a signed type with
// MultiplyWithNormalization would not. The names become test name suffixes, so they must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Members, EveryTagAndType,
    testing::Values(
        typed<P::Add, char>("Add_s8"), typed<P::Add, short>("Add_s16"),
        typed<P::Add, unsigned int>("Add_u32"), typed<P::Add, int>("Add_s32"),
        typed<P::Add, float>("Add_f32"), typed<P::Add, double>("Add_f64"),
        typed<P::Add, unsigned char>("Add_u8"), typed<P::Add, unsigned short>("Add_u16"),
        typed<P::Sub, char>("Sub_s8"), typed<P::Sub, short>("Sub_s16"),
        typed<P::Sub, unsigned int>("Sub_u32"), typed<P::Sub, int>("Sub_s32"),
        typed<P::Sub, float>("Sub_f32"), typed<P::Sub, double>("Sub_f64"),
        typed<P::Sub, unsigned char>("Sub_u8"), typed<P::Multiply, char>("Multiply_s8"),
        typed<P::Multiply, short>("Multiply_s16"), typed<P::Multiply, unsigned int>("Multiply_u32"),
        typed<P::Multiply, int>("Multiply_s32"), typed<P::Multiply, float>("Multiply_f32"),
        typed<P::Multiply, double>("Multiply_f64"),
        typed<P::Multiply, unsigned short>("Multiply_u16"),
        typed<P::MultiplyWithNormalization, unsigned int>("MultiplyWithNormalization_u32"),
        typed<P::MultiplyWithNormalization, unsigned char>("MultiplyWithNormalization_u8"),
        typed<P::MultiplyWithNormalization, unsigned short>("MultiplyWithNormalization_u16"),
        typed<P::Or, unsigned char>("Or_u8"), typed<P::Or, unsigned short>("Or_u16"),
        typed<P::Overwrite, unsigned char>("Overwrite_u8"),
        typed<P::Overwrite, char>("Overwrite_s8"),
        typed<P::Overwrite, unsigned short>("Overwrite_u16"),
        typed<P::Overwrite, short>("Overwrite_s16"),
        typed<P::Overwrite, unsigned int>("Overwrite_u32"),
        typed<P::Overwrite, int>("Overwrite_s32"), typed<P::Overwrite, float>("Overwrite_f32"),
        typed<P::Overwrite, double>("Overwrite_f64")),
    [](const testing::TestParamInfo<TypedCase>& info) { return info.param.name; });

// ---- hand-worked saturation values ----------------------------------------------------------

// One base sample b and one operand sample o through a 1 x 1 pipeline.
template <class Op, class T> T one(T b, T o)
{
    const auto r = zelk_test::run_oppixels(
        zelk_test::sample_image<T>(b, type_of<T>()), zelk_test::sample_image<T>(o, type_of<T>()),
        [](ZELK_Manager* m, ZELK_Engine* base, ZELK_Engine* operand) {
            return ZELK_OpPixelsUnMasked<Op>(m).engine(base, operand, 0, 0);
        });
    // EXPECT is used because ASSERT cannot appear in a function that returns a value. After a
    // failure the function carries on and returns zero unless a full sample came back.
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " " << r.line;
    T out{};
    if (r.bytes.size() == sizeof(T))
        std::memcpy(&out, r.bytes.data(), sizeof(T));
    return out;
}

TEST(PixelSaturation, IntegerResultsStopAtTheTypeLimits)
{
    // The sum 200 does not fit in a signed 8-bit sample. These char expectations rely on plain
    // char being signed.
    EXPECT_EQ((one<P::Add, char>(100, 100)), 127);
    EXPECT_EQ((one<P::Add, char>(-100, -100)), -128);
    EXPECT_EQ((one<P::Add, short>(32000, 800)), 32767);
    // The exact sum is 4294967300, five above the maximum; wrapping would give 4.
    EXPECT_EQ((one<P::Add, unsigned int>(4294967290u, 10u)), 4294967295u);
    EXPECT_EQ((one<P::Add, int>(2147483600, 100)), 2147483647);
    // The lowest int is written as a subtraction because 2147483648 on its own is not an int
    // literal.
    EXPECT_EQ((one<P::Add, int>(-2147483600, -100)), -2147483647 - 1);
    EXPECT_EQ((one<P::Sub, unsigned int>(5u, 7u)), 0u);
    EXPECT_EQ((one<P::Sub, char>(-100, 100)), -128);
    // Subtracting -1 from the maximum goes one past it, so a difference can overflow upwards too.
    EXPECT_EQ((one<P::Sub, int>(2147483647, -1)), 2147483647);
    EXPECT_EQ((one<P::Multiply, short>(300, 300)), 32767);
    EXPECT_EQ((one<P::Multiply, short>(300, -300)), -32768);
    // The product is exactly 2^32, whose low 32 bits are all zero, so an unsaturated 32-bit
    // multiplication would give 0. The same holds for the negative product on the next line.
    EXPECT_EQ((one<P::Multiply, unsigned int>(65536u, 65536u)), 4294967295u);
    EXPECT_EQ((one<P::Multiply, int>(-65536, 65536)), -2147483647 - 1);
    EXPECT_EQ((one<P::Multiply, char>(-12, 10)), -120);
}

TEST(PixelSaturation, NormalisedProductsAreTruncated)
{
    using M = P::MultiplyWithNormalization;
    EXPECT_EQ((one<M, unsigned int>(4294967295u, 4294967295u)), 4294967295u);
    // 2^32 divided by 2^32 - 1 is just over 1, so truncation gives 1.
    EXPECT_EQ((one<M, unsigned int>(2147483648u, 2u)), 1u);
    // 65535 * 65535 = 4294836225 is just below the divisor 4294967295. The quotient is about
    // 0.99997, so rounding to nearest would give 1 where truncation gives 0.
    EXPECT_EQ((one<M, unsigned int>(65535u, 65535u)), 0u);
}

TEST(PixelSaturation, FloatResultsStopAtTheLargestFloat)
{
    const float big = 3.4028235e38f;
    EXPECT_EQ((one<P::Add, float>(3e38f, 3e38f)), big);
    EXPECT_EQ((one<P::Sub, float>(-3e38f, 3e38f)), -big);
    EXPECT_EQ((one<P::Multiply, float>(1e20f, -1e20f)), -big);
    EXPECT_EQ((one<P::Add, float>(std::numeric_limits<float>::infinity(), 1.0f)), big);
    // A NaN never compares equal, even to itself, so the result is tested with isnan. For float it
    // survives the operator.
    EXPECT_TRUE(std::isnan(one<P::Add, float>(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
    EXPECT_EQ((one<P::Add, float>(1.5f, 0.25f)), 1.75f);
}

TEST(PixelSaturation, InfiniteDoubleResultsTakeTheirOwnSign)
{
    const double big = 1.7976931348623157e308;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Results that are +inf whatever the operands' signs.
    EXPECT_EQ((one<P::Add, double>(inf, -1.0)), big);
    EXPECT_EQ((one<P::Add, double>(-1.0, inf)), big);
    EXPECT_EQ((one<P::Add, double>(0.0, inf)), big);
    EXPECT_EQ((one<P::Sub, double>(inf, 1.0)), big);
    // Subtracting -inf gives +inf, although both operands are negative.
    EXPECT_EQ((one<P::Sub, double>(-1.0, -inf)), big);
    EXPECT_EQ((one<P::Multiply, double>(inf, 2.0)), big);
    EXPECT_EQ((one<P::Add, double>(-inf, 5.0)), -big);
    EXPECT_EQ((one<P::Sub, double>(0.0, inf)), -big);
    EXPECT_EQ((one<P::Multiply, double>(-inf, 3.0)), -big);
    // NaN results: the negative largest double.
    EXPECT_EQ((one<P::Add, double>(inf, -inf)), -big);
    // Zero times infinity is NaN, so the sign of the infinite operand plays no part in the result.
    EXPECT_EQ((one<P::Multiply, double>(0.0, inf)), -big);
    // Finite operands can overflow as well: 2e308 is beyond the largest double, about 1.8e308, and
    // becomes an infinity before it is replaced.
    EXPECT_EQ((one<P::Add, double>(1e308, 1e308)), big);
    EXPECT_EQ((one<P::Add, double>(-1e308, -1e308)), -big);
    EXPECT_EQ((one<P::Add, double>(nan, 1.0)), -big);
    EXPECT_EQ((one<P::Sub, double>(1e308, -1e308)), big);
    EXPECT_EQ((one<P::Sub, double>(-1e308, 1e308)), -big);
    // The exact product is 1e400; two negative factors make the overflow positive.
    EXPECT_EQ((one<P::Multiply, double>(-1e200, -1e200)), big);
    EXPECT_EQ((one<P::Multiply, double>(1e200, -1e200)), -big);
    EXPECT_EQ((one<P::Multiply, double>(2.5, -4.0)), -10.0);
}

}  // namespace
