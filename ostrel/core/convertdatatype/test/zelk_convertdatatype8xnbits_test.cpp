// The general conversion route and the multi-bit routes of the front end: every pair of the
// eight sample types against a naive reference of the store rule, with extreme values (bounds,
// NaN, infinities), the three loops, hand-worked values, the refusals with their reports and an
// allocation-failure sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <vector>

#include "zelk_convertdatatype.h"
#include "zelk_convertdatatype8xnbits.h"
#include "zelk_convertdatatype8xnbitsengine_templ.h"
#include "zelk_convertdatatypefixed.h"
#include "zelk_convertdatatypefixedengine_templ.h"
#include "zelk_expectrefusal.h"
#include "zelk_expectreport.h"
#include "zelk_header.h"
#include "zelk_lutengine.h"
#include "zelk_sampletest.h"
#include "zelk_sampletype.h"
#include "zelk_shiftdatanlengine.h"
#include "zelk_shiftdatawlengine.h"
#include "zelk_status.h"
#include "zelk_testengines.h"

namespace {

using zelk::ZELK_DataType;
using zelk::ZELK_Status;
using zelk_test::TestImage;

constexpr double EPS = 2.220446049250313e-16;

// v by the three loops of the general route.
double reference_value(double x, double scale, double offset)
{
    if (std::fabs(scale - 1.0) <= EPS)
        return x + offset;
    if (std::fabs(offset) <= EPS)
        return x * scale;
    return x * scale + offset;
}

template <class Src, class Dst>
std::vector<Dst> reference(const std::vector<Src>& in, double scale, double offset)
{
    std::vector<Dst> out;
    for (Src x : in)
        out.push_back(zelk_test::reference_store<Dst>(
            reference_value(static_cast<double>(x), scale, offset)));
    return out;
}

template <class Src, class Dst>
void expect_converted(const zelk_test::PipelineResult& r, const std::vector<Src>& in,
                      const std::vector<Dst>& want, double scale, double offset, const char* what)
{
    const auto got = zelk_test::samples_of<Dst>(r.bytes);
    const long at = zelk_test::first_difference(got, want);
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << what << " " << r.function << " " << r.line;
    EXPECT_EQ(at, -1) << what << " " << zelk_test::type_name<Src>() << " -> "
                      << zelk_test::type_name<Dst>() << " scale " << scale << " offset " << offset
                      << ", 5 x 3 x 3, sample " << at << " (" << +in[at < 0 ? 0 : at] << "): got "
                      << +(at >= 0 && at < long(got.size()) ? got[at] : Dst(0)) << " want "
                      << +(at >= 0 && at < long(want.size()) ? want[at] : Dst(0));
    EXPECT_EQ(r.leaked, 0u);
}

struct Factors {
    double scale;
    double offset;
};

// Each loop, powers of two (the shift route of the front end), rescalings between depths,
// negative scales and values that pass every bound.
const Factors factors[] = {
    {1.0, 0.0},         {1.0, -128.0},        {1.0 + 1.0 / (1ull << 53), 0.25},
    {2.0, 0.0},         {0.5, 0.0},           {0.25, 0.0},
    {256.0, 0.0},       {1.0 / 256, 0.0},     {65536.0, 0.0},
    {1.0 / 65536, 0.0}, {2147483648.0, 0.0},  {1.0 / 2147483648.0, 0.0},
    {-1.5, 0.25},       {255.0 / 65535, 0.0}, {1e-3, 7.5},
    {3e38, 0.0},        {-1.0, 0.0},          {0.0, 3.5},
};

template <class T> class ConvertDataType8xNbits : public ::testing::Test {
};
using Sources =
    ::testing::Types<unsigned char, char, unsigned short, short, unsigned int, int, float, double>;
TYPED_TEST_SUITE(ConvertDataType8xNbits, Sources);

TYPED_TEST(ConvertDataType8xNbits, EveryTargetMatchesTheStoreRule)
{
    using Src = TypeParam;
    const std::vector<Src> in = zelk_test::test_samples<Src>(45, 3);
    const TestImage image = zelk_test::sample_image(5, 3, 3, in);
    zelk_test::for_each_type<zelk::ZELK_SampleTypes>([&](auto tag) {
        using Dst = typename decltype(tag)::type;
        const ZELK_DataType* type = zelk_test::data_type_of<Dst>();
        const std::uint16_t bits = zelk_test::bits_of<Dst>();
        for (const Factors& f : factors) {
            const auto want = reference<Src, Dst>(in, f.scale, f.offset);
            const auto r = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
                return zelk::ZELK_ConvertDataType8xNbits(m).engine(input, type, bits, f.scale,
                                                                   f.offset);
            });
            expect_converted(r, in, want, f.scale, f.offset, "general route");
            EXPECT_EQ(r.width, 5u);
        }
    });
}

// The front end reaches the same values by whatever route it takes (general, or a shift for
// integer pairs and powers of two), and hands back the input when nothing changes.
TYPED_TEST(ConvertDataType8xNbits, FrontEndGivesTheSameValuesOnEveryRoute)
{
    using Src = TypeParam;
    const std::vector<Src> in = zelk_test::test_samples<Src>(45, 4);
    const TestImage image = zelk_test::sample_image(5, 3, 3, in);
    zelk_test::for_each_type<zelk::ZELK_SampleTypes>([&](auto tag) {
        using Dst = typename decltype(tag)::type;
        const ZELK_DataType* type = zelk_test::data_type_of<Dst>();
        const std::uint16_t bits = zelk_test::bits_of<Dst>();
        for (const Factors& f : factors) {
            const auto r = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
                return zelk::ZELK_ConvertDataType(m).engine(input, type, bits, f.scale, f.offset);
            });
            const bool unchanged = std::is_same_v<Src, Dst> && f.scale == 1.0 && f.offset == 0.0;
            EXPECT_EQ(r.same_engine, unchanged)
                << zelk_test::type_name<Src>() << " -> " << zelk_test::type_name<Dst>();
            if (unchanged)
                EXPECT_EQ(r.bytes, image.bytes);  // the input as it is, infinities included
            else
                expect_converted(r, in, reference<Src, Dst>(in, f.scale, f.offset), f.scale,
                                 f.offset, "front end");
        }
    });
}

template <class Src, class Dst>
std::vector<Dst> convert(const std::vector<Src>& in, double scale, double offset)
{
    const auto r = zelk_test::run_pipeline(
        zelk_test::sample_image(static_cast<std::uint32_t>(in.size()), 1, 1, in),
        [&](auto* m, auto* input) {
            return zelk::ZELK_ConvertDataType8xNbits(m).engine(
                input, zelk_test::data_type_of<Dst>(), zelk_test::bits_of<Dst>(), scale, offset);
        });
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS);
    return zelk_test::samples_of<Dst>(r.bytes);
}

TEST(ConvertDataType8xNbits, HandWorkedValues)
{
    using UC = unsigned char;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ((convert<UC, UC>({100, 128}, 2, 0)), (std::vector<UC>{200, 255}));
    EXPECT_EQ((convert<UC, char>({0, 255}, 1, -128)), (std::vector<char>{-128, 127}));
    EXPECT_EQ((convert<short, UC>({-3, 5}, 0.5, 0)), (std::vector<UC>{0, 3}));
    EXPECT_EQ((convert<short, char>({-5, 5}, 0.5, 0)), (std::vector<char>{-3, 3}));
    EXPECT_EQ((convert<double, UC>({254.5, 254.49, nan, inf}, 1, 0)),
              (std::vector<UC>{255, 254, 0, 255}));
    EXPECT_EQ((convert<double, int>({nan, 2147483647.6}, 1, 0)),
              (std::vector<int>{-2147483647 - 1, 2147483647}));
    const auto f = convert<double, float>({1e39, -inf, nan}, 2, 0);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0], 3.4028234663852886e38f);
    EXPECT_EQ(f[1], -3.4028234663852886e38f);
    EXPECT_TRUE(std::isnan(f[2]));
    EXPECT_EQ((convert<double, double>({1.7976931348623157e308, inf}, 2, 0)),
              (std::vector<double>{1.7976931348623157e308, 1.7976931348623157e308}));
    EXPECT_EQ((convert<unsigned int, unsigned int>({4294967295u}, 1, 0.4)),
              (std::vector<unsigned int>{4294967295u}));
    EXPECT_EQ((convert<unsigned int, double>({0xFFFFFFFFu}, 1, 0)),
              (std::vector<double>{4294967295.0}));
    // 1 + 2^-53 is not applied: the first loop adds the offset only.
    EXPECT_EQ((convert<double, double>({3.0}, 1.0 + 1.0 / (1ull << 52) / 2, 0.5)),
              (std::vector<double>{3.5}));
    EXPECT_EQ((convert<float, double>({-0.0f, 1e-45f}, -1, 0)),
              (std::vector<double>{0.0, -1.401298464324817e-45}));
}

TEST(ConvertDataType8xNbits, ChannelsAndWidthGiveTheSamplesOfALine)
{
    const std::vector<unsigned char> in{1,  2,  3,  4,  5,  6,  7,  8,  9,
                                        10, 11, 12, 13, 14, 15, 16, 17, 18};
    const auto r =
        zelk_test::run_pipeline(zelk_test::sample_image(3, 2, 3, in), [](auto* m, auto* input) {
            return zelk::ZELK_ConvertDataType8xNbits(m).engine(input, ZELK_DataType::u_integer, 16,
                                                               3, 1);
        });
    std::vector<unsigned short> want;
    for (unsigned char x : in)
        want.push_back(static_cast<unsigned short>(x * 3 + 1));
    EXPECT_EQ(zelk_test::samples_of<unsigned short>(r.bytes), want);
    EXPECT_EQ(r.width, 3u);
    EXPECT_EQ(r.height, 2u);
}

TEST(ConvertDataType, UnchangedWithinTheTolerance)
{
    const TestImage image = zelk_test::sample_image<short>(2, 1, 1, {-7, 9});
    auto run = [&](double scale, double offset) {
        return zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
            return zelk::ZELK_ConvertDataType(m).engine(input, ZELK_DataType::s_integer, 16, scale,
                                                        offset);
        });
    };
    EXPECT_TRUE(run(1.0 + EPS, 1e-17).same_engine);
    EXPECT_TRUE(run(1.0, -EPS).same_engine);
    const auto moved = run(1.0 + 2 * EPS, 0.0);
    EXPECT_FALSE(moved.same_engine);
    EXPECT_EQ(moved.bytes, image.bytes);
    EXPECT_FALSE(run(1.0, 0.5).same_engine);
    EXPECT_FALSE(run(std::nan(""), 0.0).same_engine);
    // A null target type is the source's own type.
    const auto own = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
        return zelk::ZELK_ConvertDataType(m).engine(input, nullptr, 16, 1.0, 0.0);
    });
    EXPECT_TRUE(own.same_engine);
    const auto doubled = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
        return zelk::ZELK_ConvertDataType(m).engine(input, nullptr, 16, 2.0, 0.0);
    });
    EXPECT_EQ(zelk_test::samples_of<short>(doubled.bytes), (std::vector<short>{-14, 18}));
}

struct Refusal {
    const char* what;
    const ZELK_DataType* src_type;
    std::uint16_t src_bits;
    bool palette;
    std::uint16_t dst_bits;
    int line;
};

TEST(ConvertDataType8xNbits, RefusalsReportTheirSite)
{
    const Refusal cases[] = {
        {"palette", ZELK_DataType::u_integer, 8, true, 16, 103},
        {"4-bit source", ZELK_DataType::u_integer, 4, false, 8, 103},
        {"2-bit source", ZELK_DataType::u_integer, 2, false, 64, 103},
        {"12-bit target", ZELK_DataType::u_integer, 8, false, 12, 110},
        {"1-bit target", ZELK_DataType::s_integer, 16, false, 1, 110},
    };
    for (const Refusal& c : cases) {
        TestImage image{8, 2, 1, c.src_bits, std::vector<unsigned char>(2 * c.src_bits, 3)};
        image.data_type = c.src_type;
        const auto r = zelk_test::run_pipeline(image, [&](auto* m, zelk::ZELK_Engine* input) {
            if (c.palette)
                zelk_test::give_palette(input);
            return zelk::ZELK_ConvertDataType8xNbits(m).engine(input, ZELK_DataType::u_integer,
                                                               c.dst_bits, 2.5, 0.0);
        });
        zelk_test::expect_refused(r, ZELK_Status::ERROR_UNSUPPORTED,
                                  "ZELK_ConvertDataType8xNbitsEngine::initiate()",
                                  "zelk_convertdatatype8xnbitsengine_templ", c.line, c.what);
    }
}

TEST(ConvertDataType, NullInputIsRefused)
{
    zelk_test::expect_null_refused(
        [](auto* m) {
            return zelk::ZELK_ConvertDataType(m).engine(nullptr, ZELK_DataType::u_integer, 8, 2, 0);
        },
        "ZELK_ConvertDataType::engine()", "zelk_convertdatatype", 68);
    zelk_test::expect_null_refused(
        [](auto* m) {
            return zelk::ZELK_ConvertDataType8xNbits(m).engine(nullptr, ZELK_DataType::u_integer, 8,
                                                               2, 0);
        },
        "ZELK_ConvertDataType8xNbits::engine()", "zelk_convertdatatype8xnbits", 58);
}

TEST(ConvertDataType, FloatingTargetsOtherThan32Or64BitsAreRefused)
{
    // From 8-bit grey, few and many samples (general and table routes), and from 1 bit.
    struct Case {
        std::uint32_t width;
        std::uint16_t src_bits;
        std::uint16_t bits;
    };
    for (const Case& c :
         {Case{4, 8, 16}, Case{300, 8, 16}, Case{4, 8, 8}, Case{16, 1, 16}, Case{4, 16, 1}}) {
        TestImage image{c.width, 1, 1, c.src_bits,
                        std::vector<unsigned char>((c.width * c.src_bits + 7) / 8, 3)};
        const auto r = zelk_test::run_pipeline(image, [&](auto* m, zelk::ZELK_Engine* input) {
            return zelk::ZELK_ConvertDataType(m).engine(input, ZELK_DataType::floating, c.bits, 2.0,
                                                        0.0);
        });
        zelk_test::expect_refused(
            r, ZELK_Status::ERROR_ARGUMENT, "ZELK_ConvertDataType::engine()",
            "zelk_convertdatatype", 68,
            (std::to_string(c.src_bits) + " bits to floating " + std::to_string(c.bits)).c_str());
    }
    // 32 and 64 bits are converted.
    TestImage grey{4, 1, 1, 8, {1, 2, 3, 4}};
    for (std::uint16_t bits : {32, 64}) {
        const auto r = zelk_test::run_pipeline(grey, [&](auto* m, zelk::ZELK_Engine* input) {
            return zelk::ZELK_ConvertDataType(m).engine(input, ZELK_DataType::floating, bits, 2.0,
                                                        0.0);
        });
        EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << bits;
        EXPECT_EQ(r.bytes.size(), 4u * bits / 8) << bits;
    }
}

TEST(ConvertDataType, AllocationFailuresLeaveNothingBehind)
{
    const std::vector<float> in = zelk_test::test_samples<float>(36, 11);
    const TestImage image = zelk_test::sample_image(6, 3, 2, in);
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(
                  image,
                  [](auto* m, auto* input) {
                      return zelk::ZELK_ConvertDataType(m).engine(input, ZELK_DataType::s_integer,
                                                                  16, 0.75, -3.0);
                  },
                  zelk_test::bytes_of(reference<float, short>(in, 0.75, -3.0))),
              0u);
}

}  // namespace

namespace {

enum class Route { Input, ShiftNL, ShiftWL, General, Other, None };

template <class Src, class Dst> Route route_of(zelk::ZELK_Engine* input, zelk::ZELK_Engine* out)
{
    if (out == nullptr)
        return Route::None;
    if (out == input)
        return Route::Input;
    if (dynamic_cast<zelk::ZELK_ShiftDataNLEngine<Src, Dst>*>(out) != nullptr)
        return Route::ShiftNL;
    if (dynamic_cast<zelk::ZELK_ShiftDataWLEngine<Src, Dst>*>(out) != nullptr)
        return Route::ShiftWL;
    if (dynamic_cast<zelk::ZELK_ConvertDataType8xNbitsEngine<Src, Dst>*>(out) != nullptr)
        return Route::General;
    return Route::Other;
}

// The route the front end takes for w x h samples of Src into Dst, and the values it gives.
template <class Src, class Dst>
Route route(std::uint32_t w, std::uint32_t h, double scale, double offset,
            std::vector<Dst>* values = nullptr)
{
    std::vector<Src> in(std::size_t{w} * h);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<Src>(i * 37);
    Route taken = Route::None;
    const auto r =
        zelk_test::run_pipeline(zelk_test::sample_image(w, h, 1, in), [&](auto* m, auto* input) {
            zelk::ZELK_Engine* out = zelk::ZELK_ConvertDataType(m).engine(
                input, zelk_test::data_type_of<Dst>(), zelk_test::bits_of<Dst>(), scale, offset);
            taken = route_of<Src, Dst>(input, out);
            return out;
        });
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS);
    if (values != nullptr)
        *values = zelk_test::samples_of<Dst>(r.bytes);
    return taken;
}

using UC = unsigned char;
using US = unsigned short;

TEST(ConvertDataTypeRoutes, ShiftRouteForIntegerPowersOfTwo)
{
    EXPECT_EQ((route<UC, UC>(16, 16, 2, 0)), Route::ShiftWL);
    EXPECT_EQ((route<US, UC>(256, 256, 1.0 / 256, 0)), Route::ShiftWL);
    EXPECT_EQ((route<UC, US>(16, 16, 256, 0)), Route::ShiftNL);
    EXPECT_EQ((route<UC, US>(16, 16, 512, 0)), Route::ShiftWL);
    EXPECT_EQ((route<UC, unsigned int>(16, 16, 16777216.0, 0)), Route::ShiftNL);
    EXPECT_EQ((route<short, US>(16, 16, 2, 0)), Route::ShiftWL);
    EXPECT_EQ((route<int, short>(4, 4, 1.0 / 65536, 0)), Route::ShiftWL);
    EXPECT_EQ((route<int, short>(4, 4, 1.0 / 131072, 0)), Route::ShiftNL);
    // Unsigned to signed of one width, halved: 255 rounds to 128, so the shift saturates.
    EXPECT_EQ((route<UC, char>(16, 16, 0.5, 0)), Route::ShiftWL);
    // 4 - 2^-51 counts as 2^2.
    std::vector<US> values;
    EXPECT_EQ((route<UC, US>(4, 4, 4.0 - 2 * EPS * 2, 0, &values)), Route::ShiftNL);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], static_cast<UC>(i * 37) * 4) << i;
}

TEST(ConvertDataTypeRoutes, GeneralRouteOtherwise)
{
    EXPECT_EQ((route<UC, US>(4, 4, 0, 0)), Route::General);
    EXPECT_EQ((route<UC, US>(4, 4, -2, 0)), Route::General);
    EXPECT_EQ((route<UC, US>(4, 4, 2, 1)), Route::General);
    EXPECT_EQ((route<UC, US>(4, 4, 3, 0)), Route::General);
    EXPECT_EQ((route<UC, US>(4, 4, std::nan(""), 0)), Route::General);
    EXPECT_EQ((route<UC, US>(4, 4, 4294967296.0, 0)), Route::General);  // 2^32
    EXPECT_EQ((route<float, short>(4, 4, 2, 0)), Route::General);
    EXPECT_EQ((route<short, float>(4, 4, 2, 0)), Route::General);
    EXPECT_EQ((route<short, short>(4, 4, 1, 0)), Route::Input);
}

}  // namespace

namespace {

// Output lines computed from caller sizes in 64 bits: a line that leaves 32 bits is refused
// instead of wrapping into a short block.
TEST(ConvertDataType8xNbits, OutputLinesBeyondThirtyTwoBitsAreRefused)
{
    TestImage image{0x50000000u, 1, 1, 8, {}};
    const auto r = zelk_test::run_pipeline(image, [](auto* m, auto* input) {
        return zelk::ZELK_ConvertDataType8xNbits(m).engine(input, ZELK_DataType::u_integer, 32, 3,
                                                           0);
    });
    zelk_test::expect_refused(
        r, ZELK_Status::ERROR_UNSUPPORTED, "ZELK_ConvertDataType8xNbitsEngine::initiate()",
        "zelk_convertdatatype8xnbitsengine_templ", 110, "4 x 0x50000000 bytes");
}

}  // namespace

namespace {

// The table route's engine where its table is a fixed-point form.
template <class Src, class Dst> bool is_fixed_engine(zelk::ZELK_Engine* out)
{
    if constexpr (zelk::has_convert_vector_row<Src, Dst>)
        return dynamic_cast<zelk::ZELK_ConvertDataTypeFixedEngine<Src, Dst>*>(out) != nullptr;
    else
        return false;
}

// Images with more samples than the source has values take the table route, which stores every
// possible value once by the same rule (as a table, or as the fixed-point form the table is):
// the same samples as the reference.
template <class Src> void expect_table_route(std::uint32_t w, std::uint32_t h, std::size_t sets)
{
    const std::vector<Src> in = zelk_test::test_samples<Src>(std::size_t{w} * h, 6);
    const TestImage image = zelk_test::sample_image(w, h, 1, in);
    zelk_test::for_each_type<zelk::ZELK_SampleTypes>([&](auto tag) {
        using Dst = typename decltype(tag)::type;
        for (std::size_t k = 0; k < sets; ++k) {
            const Factors& f = factors[k];
            bool table = false;
            const auto r = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
                zelk::ZELK_Engine* out = zelk::ZELK_ConvertDataType(m).engine(
                    input, zelk_test::data_type_of<Dst>(), zelk_test::bits_of<Dst>(), f.scale,
                    f.offset);
                table = dynamic_cast<zelk::ZELK_LutEngine*>(out) != nullptr ||
                        is_fixed_engine<Src, Dst>(out);
                return out;
            });
            if (std::is_same_v<Src, Dst> && f.scale == 1.0 && f.offset == 0.0)
                continue;
            EXPECT_TRUE(table) << zelk_test::type_name<Src>() << " -> "
                               << zelk_test::type_name<Dst>() << " scale " << f.scale;
            expect_converted(r, in, reference<Src, Dst>(in, f.scale, f.offset), f.scale, f.offset,
                             "table route");
        }
    });
}

TEST(ConvertDataTypeRoutes, TableRouteForManySamples)
{
    const std::size_t all = sizeof(factors) / sizeof(factors[0]);
    expect_table_route<unsigned char>(16, 17, all);
    expect_table_route<char>(16, 17, all);
    expect_table_route<unsigned short>(257, 256, 6);
    expect_table_route<short>(257, 256, 6);
    // 256 samples of 8 bits are not more than the values: the shift route.
    EXPECT_EQ((route<UC, UC>(16, 16, 2, 0)), Route::ShiftWL);
}

}  // namespace

namespace {

TEST(ConvertDataTypeRoutes, TableRouteAllocationFailuresLeaveNothingBehind)
{
    const std::vector<unsigned char> in = zelk_test::test_samples<unsigned char>(272, 12);
    const TestImage image = zelk_test::sample_image(16, 17, 1, in);
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(
                  image,
                  [](auto* m, auto* input) {
                      return zelk::ZELK_ConvertDataType(m).engine(input, ZELK_DataType::s_integer,
                                                                  16, -1.5, 3.0);
                  },
                  zelk_test::bytes_of(reference<unsigned char, short>(in, -1.5, 3.0))),
              0u);
}

}  // namespace

namespace {

// Which engine the table route gives, and its samples against the reference, over every value
// of the source in a ramp, the extremes and noise.
struct FixedCase {
    double scale;
    double offset;
    bool fixed;  // the table is a fixed-point form
    const char* what;
};

template <class Src, class Dst> void expect_fixed_cases(std::initializer_list<FixedCase> cases)
{
    const std::uint32_t w = sizeof(Src) == 1 ? 16 : 257, h = sizeof(Src) == 1 ? 17 : 256;
    std::vector<Src> in = zelk_test::test_samples<Src>(std::size_t{w} * h, 9);
    for (std::size_t i = 0; i < in.size() && i < (std::size_t{1} << (8 * sizeof(Src))); i += 2)
        in[i] = static_cast<Src>(zelk::sample_min<Src>() + static_cast<std::int32_t>(i));
    const TestImage image = zelk_test::sample_image(w, h, 1, in);
    for (const FixedCase& c : cases) {
        bool fixed = false, table = false;
        const auto r = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
            zelk::ZELK_Engine* out =
                zelk::ZELK_ConvertDataType(m).engine(input, zelk_test::data_type_of<Dst>(),
                                                     zelk_test::bits_of<Dst>(), c.scale, c.offset);
            fixed = is_fixed_engine<Src, Dst>(out);
            table = dynamic_cast<zelk::ZELK_LutEngine*>(out) != nullptr;
            return out;
        });
        EXPECT_EQ(fixed, c.fixed) << c.what;
        EXPECT_EQ(table, !c.fixed) << c.what;
        expect_converted(r, in, reference<Src, Dst>(in, c.scale, c.offset), c.scale, c.offset,
                         c.what);
    }
}

TEST(ConvertDataTypeRoutes, TablesThatAreFixedPointFormsAreComputed)
{
    expect_fixed_cases<UC, US>({{257, 0, true, "8 to 16 bits"},
                                {256.9999, 0, true, "8 to 16 bits, a fraction"},
                                {257.3, 0, false, "ties the form cannot see (5 x 257.3)"},
                                {0, 3.5, true, "a constant"},
                                {-2, 300.25, true, "a negative scale"},
                                {std::nan(""), 0, false, "NaN scale"},
                                {1, std::numeric_limits<double>::infinity(), false, "infinite"}});
    expect_fixed_cases<US, UC>({{1.0 / 257, 0, true, "16 to 8 bits"},
                                {1.0 / 256, 0.25, true, "16 to 8 bits, an offset"},
                                {255.0 / 65535, 0, true, "255 / 65535"},
                                {1e-6, 40000, true, "an offset past the target"},
                                {3e-5, 70000.25, true, "an addend near the bound"}});
    expect_fixed_cases<UC, char>({{1, -128, true, "unsigned to signed"},
                                  {0.5, -64, false, "negative halves away from zero"}});
    expect_fixed_cases<short, US>({{2, 65536, true, "signed to unsigned, doubled"}});
    expect_fixed_cases<char, short>({{-300, 0.25, true, "a negative multiplier"},
                                     {-300, 0.5, false, "negative halves away from zero"},
                                     {0.5, 0, false, "signed halves"}});
    expect_fixed_cases<UC, unsigned int>({{257, 0, false, "32-bit targets keep the table"}});
}

// A table differing from the form in one entry, the first or the last, is not taken for it.
TEST(ConvertDataTypeFixedForm, OnlyAnEqualTableMatches)
{
    std::vector<unsigned char> table(65536);
    for (std::uint32_t i = 0; i < 65536; ++i)
        table[i] = zelk::store_sample<unsigned char>(i * (1.0 / 257));
    zelk::FixedForm form;
    ASSERT_TRUE(zelk::fixed_form_for(1.0 / 257, 0, 0, 65535, true, true, form));
    EXPECT_TRUE((zelk::fixed_form_matches<unsigned short, unsigned char>(table.data(), form)));
    zelk::FixedForm plain;
    ASSERT_TRUE(zelk::fixed_form_for(1.0 / 257, 0, 0, 65535, true, false, plain));
    EXPECT_EQ(plain.fraction, 0);
    for (std::uint32_t at : {0u, 32767u, 65535u}) {
        std::vector<unsigned char> changed = table;
        changed[at] ^= 1;
        EXPECT_FALSE(
            (zelk::fixed_form_matches<unsigned short, unsigned char>(changed.data(), form)))
            << at;
    }
    // The addend of an unsigned 16-bit source stays within int32 whatever the offset.
    for (double offset : {3e4, 7e4, 1e6, 1e9}) {
        ASSERT_TRUE(zelk::fixed_form_for(1e-6, offset, 0, 65535, true, false, form)) << offset;
        EXPECT_GE(form.addend, 0) << offset;
        EXPECT_LT(form.addend, 2147418112) << offset;
    }
    // No fraction for signed sources; none of any kind for infinite factors.
    EXPECT_FALSE(zelk::fixed_form_for(0.5, 0, -128, 127, false, true, form));
    EXPECT_FALSE(zelk::fixed_form_for(std::numeric_limits<double>::infinity(), 0, 0, 255, false,
                                      false, form));
}

// A source with a palette keeps the table engine, and its refusal.
TEST(ConvertDataTypeRoutes, TableRouteWithAPaletteKeepsTheTableEnginesRefusal)
{
    const TestImage image =
        zelk_test::sample_image(16, 17, 1, zelk_test::test_samples<unsigned char>(272, 3));
    const auto r = zelk_test::run_pipeline(image, [](auto* m, zelk::ZELK_Engine* input) {
        zelk_test::give_palette(input);
        return zelk::ZELK_ConvertDataType(m).engine(input, ZELK_DataType::u_integer, 16, 257, 0);
    });
    zelk_test::expect_refused(r, ZELK_Status::ERROR_UNSUPPORTED,
                              "ZELK_Lut8xNbitsEngine::initiate()", "zelk_lut8xnbitsengine_templ",
                              94, "palette");
}

TEST(ConvertDataTypeRoutes, FixedFormAllocationFailuresLeaveNothingBehind)
{
    const std::vector<unsigned short> in = zelk_test::test_samples<unsigned short>(257 * 256, 13);
    const TestImage image = zelk_test::sample_image(257, 256, 1, in);
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(
                  image,
                  [](auto* m, auto* input) {
                      return zelk::ZELK_ConvertDataType(m).engine(input, ZELK_DataType::u_integer,
                                                                  8, 1.0 / 257, 0);
                  },
                  zelk_test::bytes_of(reference<unsigned short, unsigned char>(in, 1.0 / 257, 0))),
              0u);
}

}  // namespace
