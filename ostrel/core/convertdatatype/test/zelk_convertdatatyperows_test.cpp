// The vector rows of the general data-type conversion against the scalar row they stand in for:
// every output byte equal, for every pair of 8- and 16-bit integer sample types, each of the
// three loops (scale 1, offset 0, both), scales and offsets that round on halves, saturate,
// overflow to infinity or give NaN, rows of 1 to 70 samples and a few long ones at odd sample
// offsets, random samples and the extremes of each type. The fixed-point rows of the table
// route the same way, for the forms derived from those factors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "zelk_convertdatatypefixed.h"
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

const Factors FACTORS[] = {{1, 0},
                           {1, 0.4},
                           {1, -128},
                           {1, 0.5},
                           {1 + 0x1p-53, 0.5},
                           {2, 0},
                           {0.5, 0},
                           {1.0 / 257, 0},
                           {257, 0},
                           {-1, 127.5},
                           {-0.5, -0.5},
                           {0, 0},
                           {1e300, 0},
                           {INF, 0},
                           {-INF, 1},
                           {NaN, 0},
                           {1, NaN},
                           {3.7, -1000.25},
                           {0.25, 0.25},
                           {-1, 0},
                           {1 + 0x1p-52, 0.5},
                           {2, 1e-17},
                           {-1 - 0x1p-52, -1e-17}};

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

// visit(n, in, content) for rows of n = 1 to 70, 257 and 1001 samples of Src, each at an odd
// offset of its own buffer with one of input_row's three contents.
template <class Src, class Visit> void for_each_input_row(std::mt19937& random, Visit visit)
{
    for (std::uint32_t k = 1; k <= 72; ++k) {
        const std::uint32_t n = k <= 70 ? k : k == 71 ? 257 : 1001;
        const std::size_t offset = 1 + n % 7;
        const int content = static_cast<int>(n % 3);
        const auto row = input_row<Src>(n, content, offset, random);
        visit(n, row.data() + offset * sizeof(Src), content);
    }
}

// The SSE2 row (path 0) and the AVX2 row (path 1, where the processor has it), each called as
// row(path, out) and writing n samples of size bytes in steps of step[path]: as many whole
// steps as fit, the scalar row's bytes (want), nothing past them.
template <class Row>
void expect_vector_rows(Row row, const std::uint32_t (&step)[2], std::uint32_t n, std::size_t size,
                        const std::vector<unsigned char>& want, const std::string& where)
{
    for (int p = 0; p < 2; ++p) {
        if (p == 1 && !zelk::cpu_features().avx2)
            continue;
        std::vector<unsigned char> got(want.size(), 0x5A);
        const std::uint32_t done = row(p, got.data());
        EXPECT_EQ(done, n / step[p] * step[p]) << where;
        for (std::size_t i = std::size_t{done} * size; i < got.size(); ++i)
            ASSERT_EQ(got[i], 0x5A) << "written past what it reports, " << where;
        ASSERT_EQ(std::memcmp(got.data(), want.data(), std::size_t{done} * size), 0)
            << (p == 0 ? "SSE2 row, " : "AVX2 row, ") << where;
    }
}

using VectorRow = std::uint32_t (*)(zelk::ZELK_SampleCode, zelk::ZELK_SampleCode,
                                    const unsigned char*, unsigned char*, std::uint32_t, double,
                                    double);

template <class Src, class Dst> void compare_pair()
{
    std::mt19937 random(11);
    const Dst max = zelk::sample_max<Dst>(), min = zelk::sample_min<Dst>();
    for (const Factors& f : FACTORS)
        for_each_input_row<Src>(random, [&](std::uint32_t n, const unsigned char* in, int content) {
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
            expect_vector_rows(
                [&](int p, unsigned char* out) {
                    return paths[p](zelk::sample_code<Src>, zelk::sample_code<Dst>, in, out, n,
                                    f.scale, f.offset);
                },
                {8, 8}, n, sizeof(Dst), want, where);

            // The table's rows: x scale + offset, also where the scale is within the tolerance
            // of 1 or the offset of 0.
            std::vector<unsigned char> table(bytes + 16, 0x5A);
            for (std::uint32_t i = 0; i < n; ++i) {
                const double x = static_cast<double>(zelk::load_sample<Src>(in, i));
                zelk::put_sample<Dst>(table.data(), i,
                                      zelk::store_sample<Dst>(x * f.scale + f.offset));
            }
            std::vector<unsigned char> table_fast(bytes + 16, 0x5A);
            zelk::table_row_fast<Src, Dst>(in, table_fast.data(), n, f.scale, f.offset);
            ASSERT_EQ(table_fast, table) << "dispatched table row, " << where;
            const VectorRow table_paths[] = {zelk::table_row_sse2, zelk::table_row_avx2};
            expect_vector_rows(
                [&](int p, unsigned char* out) {
                    return table_paths[p](zelk::sample_code<Src>, zelk::sample_code<Dst>, in, out,
                                          n, f.scale, f.offset);
                },
                {8, 8}, n, sizeof(Dst), table, "table row, " + where);
        });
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

// The table filled through the table rows against its definition, entry i the store rule of
// (start + i) x scale + offset (start the smallest value of Src), in every entry.
template <class Src, class Dst> void compare_tables(const std::vector<Factors>& factors)
{
    constexpr std::uint32_t entries = std::uint32_t{1} << (8 * sizeof(Src));
    const double start = zelk::sample_min<Src>();
    std::vector<unsigned char> want(std::size_t{entries} * sizeof(Dst));
    std::vector<unsigned char> got(want.size());
    for (const Factors& f : factors) {
        for (std::uint32_t i = 0; i < entries; ++i)
            zelk::put_sample<Dst>(want.data(), i,
                                  zelk::store_sample<Dst>((start + i) * f.scale + f.offset));
        zelk::fill_table<Src, Dst>(got.data(), f.scale, f.offset);
        for (std::uint32_t i = 0; i < entries; ++i)
            ASSERT_EQ(zelk::load_sample<Dst>(got.data(), i), zelk::load_sample<Dst>(want.data(), i))
                << zelk_test::type_name<Src>() << " to " << zelk_test::type_name<Dst>()
                << ", scale " << f.scale << ", offset " << f.offset << ", entry " << i;
    }
}

// The factors above, and random ones: scales of every magnitude from 2^-24 to 2^24 of both
// signs, k / 257 and 257 k, offsets from the small to past the targets' ranges and on halves.
TEST(ConvertDataTypeTable, FilledThroughTheRowsInEveryEntry)
{
    std::vector<Factors> factors(std::begin(FACTORS), std::end(FACTORS));
    std::mt19937 random(13);
    std::uniform_real_distribution<double> unit(1.0, 2.0);
    std::uniform_int_distribution<int> power(-24, 24), small(-300, 300);
    for (int k = 0; k < 24; ++k) {
        const double sign = k % 2 ? -1.0 : 1.0;
        const double scale = k % 3 == 0   ? small(random) / 257.0
                             : k % 3 == 1 ? std::ldexp(sign * unit(random), power(random))
                                          : 257.0 * small(random);
        const double offset = k % 4 == 0   ? small(random) + 0.5
                              : k % 4 == 1 ? std::ldexp(unit(random), power(random)) * sign
                              : k % 4 == 2 ? 0.0
                                           : small(random) * 250.0;
        factors.push_back({scale, offset});
    }
    zelk_test::for_each_type<Narrow>([&](auto s) {
        zelk_test::for_each_type<Narrow>([&](auto d) {
            compare_tables<typename decltype(s)::type, typename decltype(d)::type>(factors);
        });
    });
}

// The fixed-point forms of the factors for Src, with and without a fraction, and forms at the
// edges of their bounds: the largest multiplier and addend, a shift of 0 and of 30.
template <class Src> std::vector<zelk::FixedForm> fixed_forms()
{
    const bool unsigned16 = std::is_same_v<Src, unsigned short>;
    std::vector<zelk::FixedForm> forms;
    for (const Factors& f : FACTORS)
        for (bool fractions : {false, true}) {
            zelk::FixedForm form;
            if (zelk::fixed_form_for(f.scale, f.offset, zelk::sample_min<Src>(),
                                     zelk::sample_max<Src>(), unsigned16, fractions, form))
                forms.push_back(form);
        }
    const std::int32_t widest = unsigned16 ? 65535 : 32767;
    const std::int32_t sign = unsigned16 ? 1 : -1;
    forms.push_back({widest, 0, 0, 30});
    forms.push_back({sign * 32767, 65535, 65535, 16});
    forms.push_back({1, 0, 0, 0});
    forms.push_back({3, 0, sign * 40000, 1});
    // Forms at the bounds of the high halves' 16-bit lanes (see HighHalvesBounds) and beside
    // them; past the bounds for short the sums would leave 32 bits.
    if (unsigned16) {
        for (zelk::FixedForm f : {zelk::FixedForm{65535, 0, 65536, 17},
                                  {65535, 0, 65536, 16},
                                  {65281, 0, 1 << 23, 24},
                                  {65281, 0, (1 << 23) + 1, 24}})
            forms.push_back(f);
    } else {
        for (zelk::FixedForm f : {zelk::FixedForm{32767, 0, 16384 * 65536, 17},
                                  {-32767, 0, -16384 * 65536, 30},
                                  {-300, 0, -5 * 65536, 20},
                                  {-300, 0, -5 * 65536 + 1, 20},
                                  {32767, 0, 65536, 15}})
            forms.push_back(f);
    }
    return forms;
}

template <class Src, class Dst> void compare_fixed_pair()
{
    std::mt19937 random(12);
    const auto forms = fixed_forms<Src>();
    EXPECT_GT(forms.size(), 8u) << zelk_test::type_name<Src>();
    for (const zelk::FixedForm& f : forms)
        for_each_input_row<Src>(random, [&](std::uint32_t width, const unsigned char* in,
                                            int content) {
            const std::size_t bytes = std::size_t{width} * sizeof(Dst);
            std::vector<unsigned char> want(bytes + 16, 0x5A);
            zelk::fixed_row<Src, Dst>(in, want.data(), width, f);
            const std::string where =
                std::string(zelk_test::type_name<Src>()) + " to " + zelk_test::type_name<Dst>() +
                ", form " + std::to_string(f.multiplier) + " " + std::to_string(f.fraction) + " " +
                std::to_string(f.addend) + " " + std::to_string(f.shift) + ", " +
                std::to_string(width) + " samples, content " + std::to_string(content);

            std::vector<unsigned char> fast(bytes + 16, 0x5A);
            zelk::fixed_row_fast<Src, Dst>(in, fast.data(), width, f);
            ASSERT_EQ(fast, want) << "dispatched row, " << where;
            using Row = std::uint32_t (*)(zelk::ZELK_SampleCode, zelk::ZELK_SampleCode,
                                          const unsigned char*, unsigned char*, std::uint32_t,
                                          const zelk::FixedForm&);
            const Row paths[] = {zelk::fixed_row_sse2, zelk::fixed_row_avx2};
            expect_vector_rows(
                [&](int p, unsigned char* out) {
                    return paths[p](zelk::sample_code<Src>, zelk::sample_code<Dst>, in, out, width,
                                    f);
                },
                {8, 16}, width, sizeof(Dst), want, where);
        });
}

TEST(ConvertDataTypeFixedRows, EveryNarrowIntegerPairGivesTheScalarBytes)
{
    zelk_test::for_each_type<Narrow>([](auto s) {
        zelk_test::for_each_type<Narrow>([](auto d) {
            compare_fixed_pair<typename decltype(s)::type, typename decltype(d)::type>();
        });
    });
}

// Which forms the rows to 8 bits work on the high halves of the products: the largest sums
// and results that still fit a 16-bit lane, and the first that do not. For unsigned 16-bit
// samples 65535 x 65535 >> 16 = 65534: with 1 added 65535 fits the unsigned sum, and shifted
// by 1 the signed packs; for short, -32768 x 32767 >> 16 = -16384 and 32767 x 32767 >> 16 =
// 16383 leave room for 16384 (2^30 as the addend) and not one more.
TEST(ConvertDataTypeFixedRows, HighHalvesBounds)
{
    using zelk::fixed_form_on_high_halves;
    EXPECT_TRUE(fixed_form_on_high_halves<unsigned short>({65535, 0, 65536, 17}));
    EXPECT_FALSE(fixed_form_on_high_halves<unsigned short>({65535, 0, 65536, 16}));
    EXPECT_FALSE(fixed_form_on_high_halves<unsigned short>({65535, 0, 131072, 17}));
    EXPECT_FALSE(fixed_form_on_high_halves<unsigned short>({65535, 0, 65537, 17}));
    EXPECT_FALSE(fixed_form_on_high_halves<unsigned short>({65535, 1, 65536, 17}));
    EXPECT_FALSE(fixed_form_on_high_halves<unsigned short>({255, 0, 0, 15}));
    EXPECT_TRUE(fixed_form_on_high_halves<short>({32767, 0, 16384 * 65536, 17}));
    EXPECT_FALSE(fixed_form_on_high_halves<short>({32767, 0, 16385 * 65536, 17}));
    EXPECT_TRUE(fixed_form_on_high_halves<short>({-32767, 0, -16384 * 65536, 30}));
    EXPECT_FALSE(fixed_form_on_high_halves<short>({-32767, 0, -16385 * 65536, 16}));
    EXPECT_TRUE(fixed_form_on_high_halves<char>({32767, 0, -32704 * 65536, 16}));
    EXPECT_FALSE(fixed_form_on_high_halves<char>({32767, 0, -32705 * 65536, 16}));
    // 16 to 8 bits by 1 / 257: (x 65281 + 2^23) >> 24, worked as ((x 65281 >> 16) + 128) >> 8.
    zelk::FixedForm form;
    ASSERT_TRUE(zelk::fixed_form_for(1.0 / 257, 0, 0, 65535, true, false, form));
    EXPECT_EQ(form.multiplier, 65281);
    EXPECT_EQ(form.addend, 1 << 23);
    EXPECT_EQ(form.shift, 24);
    EXPECT_TRUE(fixed_form_on_high_halves<unsigned short>(form));
}

// The scalar row by hand: 200 x 257 = 51400; 65535 / 257 = 255 and 32767 / 257 = 127.498
// rounds to 127 (multiplier 32640, fraction 0.498 x 2^16, 2^23); -100 - 128 clamps to -128.
TEST(ConvertDataTypeFixedRows, HandWorkedValues)
{
    const unsigned char bytes[3] = {0, 200, 255};
    unsigned short wide[3] = {};
    zelk::fixed_row<unsigned char, unsigned short>(bytes, reinterpret_cast<unsigned char*>(wide), 3,
                                                   {257, 0, 0, 0});
    EXPECT_EQ(wide[1], 51400);
    EXPECT_EQ(wide[2], 65535);
    const unsigned short words[3] = {65535, 32767, 128};
    unsigned char narrow[3] = {};
    zelk::fixed_row<unsigned short, unsigned char>(reinterpret_cast<const unsigned char*>(words),
                                                   narrow, 3, {32640, 32640, 1 << 22, 23});
    EXPECT_EQ(narrow[0], 255);
    EXPECT_EQ(narrow[1], 127);
    EXPECT_EQ(narrow[2], 0);
    const char low[1] = {-100};
    char shifted[1] = {};
    zelk::fixed_row<char, char>(reinterpret_cast<const unsigned char*>(low),
                                reinterpret_cast<unsigned char*>(shifted), 1, {1, 0, -128, 0});
    EXPECT_EQ(shifted[0], -128);
}

}  // namespace
