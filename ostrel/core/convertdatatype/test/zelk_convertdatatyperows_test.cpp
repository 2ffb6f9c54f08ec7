// The vector rows of the general data-type conversion against the scalar row they stand in for:
// every output byte equal, for every pair of 8- and 16-bit integer sample types, each of the
// three loops (scale 1, offset 0, both), scales and offsets that round on halves, saturate,
// overflow to infinity or give NaN, rows of 1 to 70 samples and a few long ones at odd sample
// offsets, random samples and the extremes of each type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "zelk_convertdatatyperows.h"
#include "zelk_cpufeatures.h"
#include "zelk_sampletest.h"

namespace {

using Narrow = zelk::ZELK_SampleTypeList<unsigned char, char, unsigned short, short>;

struct Factors {
    double scale;
    double offset;
};

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

const Factors FACTORS[] = {
    {1, 0},       {1, 0.4}, {1, -128},       {1, 0.5},     {1 + 0x1p-53, 0.5},
    {2, 0},       {0.5, 0}, {1.0 / 257, 0},  {257, 0},     {-1, 127.5},
    {-0.5, -0.5}, {0, 0},   {1e300, 0},      {INF, 0},     {-INF, 1},
    {NaN, 0},     {1, NaN}, {3.7, -1000.25}, {0.25, 0.25}, {-1, 0}};

// Row of n samples of Src at an odd sample offset of its own buffer: noise, the extremes of
// Src alternating, or a ramp through its whole range.
template <class Src>
std::vector<unsigned char> input_row(std::uint32_t n, int content, std::size_t offset,
                                     std::mt19937& random)
{
    const long long min = std::numeric_limits<Src>::min(), max = std::numeric_limits<Src>::max();
    std::uniform_int_distribution<long long> any(min, max);
    std::vector<unsigned char> bytes((offset + n) * sizeof(Src));
    for (std::uint32_t i = 0; i < n; ++i) {
        long long v = content == 0   ? any(random)
                      : content == 1 ? (i % 2 ? max : min)
                                     : min + (i * 97) % (max - min + 1);
        const auto s = static_cast<Src>(v);
        std::memcpy(&bytes[(offset + i) * sizeof(Src)], &s, sizeof(Src));
    }
    return bytes;
}

using VectorRow = std::uint32_t (*)(zelk::ZELK_SampleCode, zelk::ZELK_SampleCode,
                                    const unsigned char*, unsigned char*, std::uint32_t, double,
                                    double);

template <class Src, class Dst> void compare_pair()
{
    std::mt19937 random(11);
    std::vector<std::uint32_t> widths;
    for (std::uint32_t n = 1; n <= 70; ++n)
        widths.push_back(n);
    widths.insert(widths.end(), {257, 1001});
    const Dst max = zelk::sample_max<Dst>(), min = zelk::sample_min<Dst>();
    for (const Factors& f : FACTORS)
        for (std::uint32_t n : widths) {
            const std::size_t offset = 1 + n % 7;
            const int content = static_cast<int>(n % 3);
            const auto row = input_row<Src>(n, content, offset, random);
            const unsigned char* in = row.data() + offset * sizeof(Src);
            const std::size_t bytes = std::size_t{n} * sizeof(Dst);
            std::vector<unsigned char> want(bytes + 16, 0x5A);
            zelk::convert_row<Src, Dst>(in, want.data(), n, f.scale, f.offset, max, min);
            const std::string where =
                std::string(zelk_test::type_name<Src>()) + " to " + zelk_test::type_name<Dst>() +
                ", scale " + std::to_string(f.scale) + ", offset " + std::to_string(f.offset) +
                ", " + std::to_string(n) + " samples, content " + std::to_string(content);

            std::vector<unsigned char> fast(bytes + 16, 0x5A);
            zelk::convert_row_fast<Src, Dst>(in, fast.data(), n, f.scale, f.offset, max, min);
            ASSERT_EQ(fast, want) << "dispatched row, " << where;

            const VectorRow paths[] = {zelk::convert_row_sse2, zelk::convert_row_avx2};
            for (int p = 0; p < 2; ++p) {
                if (p == 1 && !zelk::cpu_features().avx2)
                    continue;
                std::vector<unsigned char> got(bytes + 16, 0x5A);
                const std::uint32_t done = paths[p](zelk::sample_code<Src>, zelk::sample_code<Dst>,
                                                    in, got.data(), n, f.scale, f.offset);
                EXPECT_EQ(done, n / 8 * 8) << where;
                for (std::size_t i = std::size_t{done} * sizeof(Dst); i < got.size(); ++i)
                    ASSERT_EQ(got[i], 0x5A) << "written past what it reports, " << where;
                ASSERT_EQ(std::memcmp(got.data(), want.data(), std::size_t{done} * sizeof(Dst)), 0)
                    << (p == 0 ? "SSE2 row, " : "AVX2 row, ") << where;
            }
        }
}

TEST(ConvertDataTypeRows, EveryNarrowIntegerPairGivesTheScalarBytes)
{
    zelk_test::for_each_type<Narrow>([](auto s) {
        zelk_test::for_each_type<Narrow>(
            [](auto d) { compare_pair<typename decltype(s)::type, typename decltype(d)::type>(); });
    });
}

// Pairs without vector rows are left whole to the scalar row.
TEST(ConvertDataTypeRows, OtherPairsHaveNoVectorRow)
{
    const unsigned char in[64] = {};
    unsigned char out[128] = {};
    EXPECT_EQ(zelk::convert_row_sse2(zelk::sample_code<float>, zelk::sample_code<unsigned char>, in,
                                     out, 16, 2, 0),
              0u);
    EXPECT_EQ(zelk::convert_row_vector(zelk::sample_code<unsigned char>, zelk::sample_code<int>, in,
                                       out, 16, 2, 0),
              0u);
}

// Hand-worked values through the vector rows: 8 to 16 bits by 257, 16 to 8 bits by 1/257
// (32896 / 257 = 128.0, 32767 / 257 = 127.498 gives 127), signed halves away from zero.
TEST(ConvertDataTypeRows, HandWorkedValues)
{
    unsigned char bytes[8] = {0, 1, 2, 127, 128, 200, 254, 255};
    unsigned short wide[8] = {};
    zelk::convert_row_fast<unsigned char, unsigned short>(
        bytes, reinterpret_cast<unsigned char*>(wide), 8, 257, 0, 65535, 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(wide[i], bytes[i] * 257) << i;
    const unsigned short back_in[8] = {0, 128, 32767, 32896, 65535, 385, 386, 1};
    unsigned char back[8] = {};
    zelk::convert_row_fast<unsigned short, unsigned char>(
        reinterpret_cast<const unsigned char*>(back_in), back, 8, 1.0 / 257, 0, 255, 0);
    const unsigned char want[8] = {0, 0, 127, 128, 255, 1, 2, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(back[i], want[i]) << i;
    const short halves_in[8] = {-5, -3, -1, 1, 3, 5, -32768, 32767};
    char halves[8] = {};
    zelk::convert_row_fast<short, char>(reinterpret_cast<const unsigned char*>(halves_in),
                                        reinterpret_cast<unsigned char*>(halves), 8, 0.5, 0, 127,
                                        -128);
    const char halves_want[8] = {-3, -2, -1, 1, 2, 3, -128, 127};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(halves[i], halves_want[i]) << i;
}

}  // namespace
