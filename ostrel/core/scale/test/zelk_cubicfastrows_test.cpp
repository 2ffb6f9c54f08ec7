// The rows the cubic engines run (zelk_cubicfastrows.h) against the scalar rows that define the
// results (zelk_cubicrows.h), byte for byte: every width from 1 to 70 and some odd large ones,
// factors up, down and equal, every sample type and weight type, 1 to 5 channels, noise and
// content of only the extreme values (which makes the sums overshoot and the store clamp), the
// kernel's own weights for several a and tables of arbitrary weights up to the 16-bit limits and
// past them (where the vector rows must step aside), for double also infinities and NaN. Then whole
// images through ZELK_ScaleCC at sizes where the vector rows do most of the work, against the
// sample-by-sample reference. The 16-bit rows with double weights are held to the scalar rows
// in each instruction set the processor has (SSE2, AVX2) as well as through the dispatch.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "zelk_cpufeatures.h"
#include "zelk_cubicfastrows.h"
#include "zelk_cubicreference.h"
#include "zelk_header.h"
#include "zelk_scalecc.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_CubicTap;
using zelk::ZELK_Q12;
using zelk_test::first_difference;

template <class T, class W> struct Pass {
    using Sample = T;
    using Weight = W;
};

template <class P> class CubicFastRows : public ::testing::Test {
};
using PassTypes = ::testing::Types<Pass<unsigned char, ZELK_Q12>, Pass<char, ZELK_Q12>,
                                   Pass<unsigned short, ZELK_Q12>, Pass<short, ZELK_Q12>,
                                   Pass<unsigned char, double>, Pass<char, double>,
                                   Pass<unsigned short, double>, Pass<short, double>>;
TYPED_TEST_SUITE(CubicFastRows, PassTypes);

enum class Content { noise, extremes, ramp };
const Content CONTENTS[] = {Content::noise, Content::extremes, Content::ramp};

const char* name_of(Content c)
{
    return c == Content::noise ? "noise" : c == Content::extremes ? "extremes" : "ramp";
}

template <class T> std::vector<T> content(Content kind, std::size_t count, std::uint32_t seed)
{
    std::vector<T> v = zelk_test::noise<T>(count, seed);
    if (kind == Content::extremes) {
        for (T& x : v)
            x = (static_cast<unsigned>(x) >> 3) % 3 != 0 ? std::numeric_limits<T>::max()
                                                         : std::numeric_limits<T>::min();
    } else if (kind == Content::ramp) {
        for (std::size_t i = 0; i < count; ++i)
            v[i] = static_cast<T>(std::numeric_limits<T>::min() + (i * 37) % 251);
    }
    return v;
}

template <class T> zelk::ZELK_CubicLimits<T> full_limits()
{
    return zelk::cubic_limits<T>(8 * sizeof(T), 0, !std::is_signed_v<T>);
}

// The forms a row is compared in: through the dispatch, and for 16-bit samples with double
// weights also SSE2 and AVX2 (where the processor has it) chosen by hand.
enum class VectorSet { dispatched, sse2, avx2 };

const char* name_of(VectorSet s)
{
    return s == VectorSet::dispatched ? "dispatched" : s == VectorSet::sse2 ? "SSE2" : "AVX2";
}

template <class T, class W> std::vector<VectorSet> vector_sets()
{
    std::vector<VectorSet> sets{VectorSet::dispatched};
    if constexpr (zelk::cubic_vector_width_double<T, W>) {
        sets.push_back(VectorSet::sse2);
        if (zelk::cpu_features().avx2)
            sets.push_back(VectorSet::avx2);
    }
    return sets;
}

template <class T> std::string type_name()
{
    return std::to_string(8 * sizeof(T)) + (std::is_signed_v<T> ? "-bit signed" : "-bit");
}

// One width row both ways. The padded line has `slack` readable samples after it (the engine
// gives CUBIC_PADDED_SLACK; 0 makes the vector row stop short of the last columns). The padded
// line and the output start `shift` samples into their vectors (unaligned), and guard samples
// after the output must stay untouched.
template <class T, class W>
std::string compare_width_row(const std::vector<T>& in, std::uint32_t width, std::uint32_t channels,
                              const std::vector<ZELK_CubicTap<W>>& taps,
                              const zelk::ZELK_CubicLimits<T>& limits, std::uint32_t slack,
                              std::uint32_t shift = 0)
{
    constexpr std::size_t GUARD = 16;
    const auto out_width = static_cast<std::uint32_t>(taps.size());
    std::uint32_t samples = 0;
    EXPECT_TRUE(zelk::cubic_padded_samples(width, channels, samples));
    std::vector<T> padded(shift + samples + slack);
    zelk::cubic_pad_line(in.data(), width, channels, padded.data() + shift);
    std::vector<std::int16_t> narrow(4 * std::size_t{out_width});
    const std::int16_t* narrow_or_null = nullptr;
    if constexpr (std::is_same_v<W, ZELK_Q12>)
        if (zelk::cubic_narrow_weights(taps.data(), out_width, narrow.data()))
            narrow_or_null = narrow.data();
    const std::size_t count = std::size_t{out_width} * channels;
    std::vector<T> want(shift + count + GUARD, static_cast<T>(0x5A));
    zelk::cubic_width_row<T, W>(padded.data() + shift, taps.data(), out_width, channels, limits,
                                want.data() + shift);
    for (const VectorSet set : vector_sets<T, W>()) {
        std::vector<T> got(shift + count + GUARD, static_cast<T>(0x5A));
        T* out = got.data() + shift;
        if constexpr (zelk::cubic_vector_width_double<T, W>) {
            if (set != VectorSet::dispatched) {
                const std::uint32_t done = zelk::cubic_vector::width_row_double<T>(
                    padded.data() + shift, samples + slack, taps.data(), out_width, channels,
                    limits, out, set == VectorSet::avx2);
                zelk::cubic_width_row<T, W>(padded.data() + shift, taps.data() + done,
                                            out_width - done, channels, limits,
                                            out + std::size_t{done} * channels);
            }
        }
        if (set == VectorSet::dispatched)
            zelk::cubic_width_row_fast<T, W>(padded.data() + shift, samples + slack, taps.data(),
                                             narrow_or_null, out_width, channels, limits, out);
        const std::string difference = first_difference(got, want);
        if (!difference.empty())
            return std::string(name_of(set)) + ": " + difference;
    }
    return "";
}

std::vector<std::uint32_t> widths()
{
    std::vector<std::uint32_t> w;
    for (std::uint32_t i = 1; i <= 70; ++i)
        w.push_back(i);
    for (std::uint32_t i : {97u, 255u, 257u, 1001u, 2481u})
        w.push_back(i);
    return w;
}

// Output sizes of a width: up by 2 and by 3.3, down by 2 and by 2.7, equal, and to one.
std::vector<std::uint32_t> out_sizes(std::uint32_t in)
{
    return {2 * in, in * 33 / 10, in / 2 + 1, in * 10 / 27 + 1, in, 1};
}

TYPED_TEST(CubicFastRows, WidthRowMatchesScalarRow)
{
    using T = typename TypeParam::Sample;
    using W = typename TypeParam::Weight;
    for (const std::uint32_t width : widths())
        for (const std::uint32_t out_width : out_sizes(width))
            for (std::uint32_t channels : {1u, 2u, 3u, 4u, 5u})
                for (const Content kind : CONTENTS)
                    for (const double a : {-1.0, -0.75, -3.0}) {
                        const auto in = content<T>(kind, std::size_t{width} * channels,
                                                   width * 131 + out_width + channels);
                        std::vector<ZELK_CubicTap<W>> taps(out_width);
                        zelk::build_cubic_taps<W>(width, out_width, channels, a, taps.data());
                        for (const std::uint32_t slack : {zelk::CUBIC_PADDED_SLACK, 0u})
                            ASSERT_EQ((compare_width_row<T, W>(in, width, channels, taps,
                                                               full_limits<T>(), slack, width % 3)),
                                      "")
                                << type_name<T>() << ", " << width << " -> " << out_width << " x "
                                << channels << " channels, " << name_of(kind) << ", a " << a
                                << ", slack " << slack;
                    }
}

// Arbitrary Q12 weights: at the 16-bit limits on extreme samples (the largest sums the vector
// row can meet), and one weight past them (the whole table goes to the scalar row, which wraps
// in 32 bits for 16-bit samples). Arbitrary double weights: at the magnitude of 1024 (the vector
// rows' limit), and one tap past it, infinite or NaN (the columns from that tap on go to the
// scalar row).
template <class W> struct ArbitraryWeights;
template <> struct ArbitraryWeights<ZELK_Q12> {
    static constexpr std::int32_t pool[] = {-32768, 32767, -32767, 4096, 0, -1, 1, 12345, -20000};
    static constexpr std::int32_t beyond[] = {0, 32768, -32769, 1 << 20, -(1 << 22)};
};
template <> struct ArbitraryWeights<double> {
    static constexpr double pool[] = {-1024.0, 1024.0,    -1023.75, 1.0, 0.0,
                                      -0.0,    1.0 / 3.0, 0.7071,   -2.5};
    static constexpr double beyond[] = {0.0,
                                        1024.5,
                                        -3e5,
                                        1e300,
                                        std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::quiet_NaN()};
};

TYPED_TEST(CubicFastRows, WidthRowWithArbitraryWeights)
{
    using T = typename TypeParam::Sample;
    using W = typename TypeParam::Weight;
    using Set = ArbitraryWeights<W>;
    for (const zelk::ZELK_CubicRaw<W> beyond : Set::beyond)
        for (std::uint32_t channels : {1u, 3u, 4u})
            for (const Content kind : CONTENTS) {
                const std::uint32_t width = 53;
                const std::uint32_t out_width = 67;
                std::vector<ZELK_CubicTap<W>> taps(out_width);
                zelk::build_cubic_taps<W>(width, out_width, channels, -1.0, taps.data());
                const auto pick = zelk_test::noise<unsigned char>(4 * out_width, channels);
                for (std::uint32_t i = 0; i < out_width; ++i)
                    for (unsigned k = 0; k < 4; ++k)
                        taps[i].w[k] = Set::pool[pick[4 * i + k] % 9];
                if (beyond != zelk::ZELK_CubicRaw<W>{0})
                    taps[out_width / 2].w[1] = beyond;
                const auto in = content<T>(kind, std::size_t{width} * channels, 7 + channels);
                EXPECT_EQ((compare_width_row<T, W>(in, width, channels, taps, full_limits<T>(),
                                                   zelk::CUBIC_PADDED_SLACK)),
                          "")
                    << type_name<T>() << " x " << channels << " channels, " << name_of(kind)
                    << ", weight past the vector limit " << beyond;
            }
}

// Limits narrowed by significant bits clamp below the type's own range.
TYPED_TEST(CubicFastRows, WidthRowWithNarrowedLimits)
{
    using T = typename TypeParam::Sample;
    using W = typename TypeParam::Weight;
    const unsigned bits = 8 * sizeof(T);
    for (const unsigned significant : {bits - 1, bits - 3, 1u})
        for (std::uint32_t channels : {1u, 3u, 4u}) {
            const auto limits = zelk::cubic_limits<T>(bits, significant, !std::is_signed_v<T>);
            const auto in = content<T>(Content::noise, 41 * std::size_t{channels}, significant);
            std::vector<ZELK_CubicTap<W>> taps(90);
            zelk::build_cubic_taps<W>(41, 90, channels, -1.0, taps.data());
            EXPECT_EQ(
                (compare_width_row<T, W>(in, 41, channels, taps, limits, zelk::CUBIC_PADDED_SLACK)),
                "")
                << type_name<T>() << ", " << significant << " significant bits x " << channels;
        }
}

template <class T, class W>
std::string compare_height_row(const std::vector<T>& lines, std::uint32_t count,
                               const zelk::ZELK_CubicRaw<W> (&w)[4],
                               const zelk::ZELK_CubicLimits<T>& limits)
{
    const T* l[4];
    for (unsigned k = 0; k < 4; ++k)
        l[k] = lines.data() + std::size_t{k} * count;
    std::vector<T> want(count);
    zelk::cubic_height_row<T, W>(l[0], l[1], l[2], l[3], count, w, limits, want.data());
    for (const VectorSet set : vector_sets<T, W>()) {
        std::vector<T> got(count);
        if constexpr (zelk::cubic_vector_width_double<T, W>) {
            if (set != VectorSet::dispatched) {
                const std::uint32_t done = zelk::cubic_vector::height_row_double<T>(
                    l[0], l[1], l[2], l[3], count, w, limits, got.data(), set == VectorSet::avx2);
                zelk::cubic_height_row<T, W>(l[0] + done, l[1] + done, l[2] + done, l[3] + done,
                                             count - done, w, limits, got.data() + done);
            }
        }
        if (set == VectorSet::dispatched)
            zelk::cubic_height_row_fast<T, W>(l[0], l[1], l[2], l[3], count, w, limits, got.data());
        const std::string difference = first_difference(got, want);
        if (!difference.empty())
            return std::string(name_of(set)) + ": " + difference;
    }
    return "";
}

std::vector<std::uint32_t> counts()
{
    std::vector<std::uint32_t> c = widths();
    for (std::uint32_t i : {4096u, 7443u})
        c.push_back(i);
    return c;
}

TYPED_TEST(CubicFastRows, HeightRowMatchesScalarRow)
{
    using T = typename TypeParam::Sample;
    using W = typename TypeParam::Weight;
    for (const std::uint32_t count : counts())
        for (const Content kind : CONTENTS)
            for (const double a : {-1.0, -0.75, -3.0})
                for (const double t : {0.0, 0.125, 0.5, 0.7071, 0.999}) {
                    zelk::ZELK_CubicRaw<W> w[4];
                    zelk::cubic_weights<W>(t, a, w);
                    const auto lines = content<T>(kind, 4 * std::size_t{count}, count + 3);
                    ASSERT_EQ((compare_height_row<T, W>(lines, count, w, full_limits<T>())), "")
                        << type_name<T>() << ", " << count << " samples, " << name_of(kind)
                        << ", a " << a << ", t " << t;
                }
}

// Weight sets of each weight type: at and past the limits of the vector rows (16 bits for Q12,
// a magnitude of 1024 for double), and for double also infinities, NaN and a negative zero.
template <class W> std::vector<std::array<zelk::ZELK_CubicRaw<W>, 4>> weight_sets()
{
    if constexpr (std::is_same_v<W, ZELK_Q12>) {
        return {{-32768, 0, 32767, -32768},
                {32767, 0, 32767, 32767},
                {-32768, 0, -32768, -32768},
                {0, 0, 0, 0},
                {32768, 0, 0, 0},
                {0, 0, -32769, 5},
                {1 << 24, 0, 1 << 24, -7},
                {-(1 << 30), 0, 1 << 29, 3}};
    } else {
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {{-1024.0, 0, 1024.0, -1024.0},
                {1024.0, 0, 1024.0, 1024.0},
                {-0.0, 0, 0.5, 0.5},
                {1.0 / 3.0, 0, -2.0 / 3.0, 0.499999},
                {1024.5, 0, 0, 0},
                {0, 0, -3e5, 1.0},
                {1e300, 0, -1e300, 7.0},
                {inf, 0, 0, 0},
                {0, 0, nan, 0}};
    }
}

TYPED_TEST(CubicFastRows, HeightRowWithArbitraryWeightsAndLimits)
{
    using T = typename TypeParam::Sample;
    using W = typename TypeParam::Weight;
    const unsigned bits = 8 * sizeof(T);
    for (const auto& set : weight_sets<W>())
        for (const unsigned significant : {0u, bits - 2})
            for (const Content kind : CONTENTS) {
                const zelk::ZELK_CubicRaw<W> w[4] = {set[0], set[1], set[2], set[3]};
                const auto lines = content<T>(kind, 4 * 67, significant + 11);
                const auto limits = zelk::cubic_limits<T>(bits, significant, !std::is_signed_v<T>);
                EXPECT_EQ((compare_height_row<T, W>(lines, 67, w, limits)), "")
                    << type_name<T>() << ", weights " << w[0] << " " << w[2] << " " << w[3]
                    << ", significant " << significant << ", " << name_of(kind);
            }
}

// Whole images through the pipeline at sizes where the vector rows do most of the work, up,
// down and mixed, against the reference.
template <class T> class ScaleCCFastPipeline : public ::testing::Test {
};
using SampleTypes = ::testing::Types<unsigned char, char, unsigned short, short>;
TYPED_TEST_SUITE(ScaleCCFastPipeline, SampleTypes);

struct Sizes {
    std::uint32_t w, h, out_w, out_h;
};
const Sizes IMAGE_SIZES[] = {{67, 9, 134, 18}, {70, 19, 35, 9},  {53, 21, 101, 8},
                             {41, 6, 17, 13},  {33, 33, 33, 70}, {129, 4, 129, 3}};

TYPED_TEST(ScaleCCFastPipeline, MatchesReference)
{
    using T = TypeParam;
    constexpr bool fixed = sizeof(T) == 1;  // the front end's default weights
    for (const Sizes& s : IMAGE_SIZES)
        for (std::uint16_t ch : {1, 3, 4})
            for (const Content kind : {Content::noise, Content::extremes}) {
                const auto pixels = content<T>(kind, std::size_t{s.w} * s.h * ch, s.w + ch);
                std::vector<unsigned char> bytes(pixels.size() * sizeof(T));
                std::memcpy(bytes.data(), pixels.data(), bytes.size());
                zelk_test::TestImage image{s.w, s.h, ch, static_cast<std::uint16_t>(8 * sizeof(T)),
                                           bytes};
                if (std::is_signed_v<T>)
                    image.data_type = zelk::ZELK_DataType::s_integer;
                const auto r = zelk_test::run_pipeline(
                    image, [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                        return zelk::ZELK_ScaleCC(m).engine(in, s.out_w, s.out_h);
                    });
                const std::string where = type_name<T>() + " " + std::to_string(s.w) + "x" +
                                          std::to_string(s.h) + " -> " + std::to_string(s.out_w) +
                                          "x" + std::to_string(s.out_h) + " x " +
                                          std::to_string(ch) + ", " + name_of(kind);
                ASSERT_EQ(r.status, zelk::ZELK_Status::SUCCESS) << where;
                const auto want =
                    zelk_test::ref_scale<T, fixed>(pixels, s.w, s.h, ch, s.out_w, s.out_h, -1.0);
                std::vector<T> got(r.bytes.size() / sizeof(T));
                std::memcpy(got.data(), r.bytes.data(), got.size() * sizeof(T));
                EXPECT_EQ(first_difference(got, want), "") << where;
                EXPECT_EQ(r.leaked, 0u) << where;
            }
}

}  // namespace
