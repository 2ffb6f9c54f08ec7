// The vector convolution rows against the scalar rows they stand in for: every output byte
// equal, for 8- and 16-bit samples, one to four channels, kernels from 1 x 1 to 9 x 2, widths
// 1 to 70 and a few long ones, rows at odd sample offsets, random and extreme samples and
// coefficients (large, tiny, negative, infinite, NaN, zeros of both signs), with and without
// the absolute value; the estimated row of 8-bit samples also at the rounding steps, and the
// bound it relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "zelk_convolutionfastrows.h"
#include "zelk_cpufeatures.h"
#include "zelk_rowwidths.h"

namespace {

using namespace zelk::convolution;

enum class Content { noise, zeros, maxima, alternating };

// A window of kernel-height padded rows, each at an odd sample offset of its own buffer (so no
// row is aligned to a vector).
template <class T> struct Window {
    std::vector<std::vector<unsigned char>> buffers;
    std::vector<const unsigned char*> rows;

    Window(const RowShape& shape, Content content, std::mt19937& random)
    {
        const std::size_t padded =
            shape.samples + std::size_t{shape.kernel_width - 1} * shape.channels;
        std::uniform_int_distribution<unsigned> sample(0, std::numeric_limits<T>::max());
        for (std::uint32_t r = 0; r < shape.kernel_height; ++r) {
            const std::size_t offset = sizeof(T) * (1 + 2 * r % 7);
            std::vector<unsigned char> bytes(offset + padded * sizeof(T));
            for (std::size_t i = 0; i < padded; ++i) {
                T v = 0;
                switch (content) {
                case Content::noise:
                    v = static_cast<T>(sample(random));
                    break;
                case Content::zeros:
                    break;
                case Content::maxima:
                    v = std::numeric_limits<T>::max();
                    break;
                case Content::alternating:
                    v = (i + r) % 2 == 0 ? std::numeric_limits<T>::max() : T{0};
                    break;
                }
                std::memcpy(&bytes[offset + i * sizeof(T)], &v, sizeof(T));
            }
            buffers.push_back(std::move(bytes));
        }
        for (std::uint32_t r = 0; r < shape.kernel_height; ++r)
            rows.push_back(buffers[r].data() + sizeof(T) * (1 + 2 * r % 7));
    }
};

std::vector<double> kernel_of(const RowShape& shape, int kind, std::mt19937& random)
{
    const std::size_t n = std::size_t{shape.kernel_width} * shape.kernel_height;
    std::uniform_real_distribution<double> any(-2.0, 2.0);
    std::vector<double> k(n);
    for (std::size_t i = 0; i < n; ++i) {
        switch (kind) {
        case 0:
            k[i] = any(random);
            break;
        case 1:  // sharpening-like: a strong centre, small negative neighbours
            k[i] = i == n / 2 ? 3.07584 : -0.10373 * (1 + static_cast<double>(i % 3));
            break;
        case 2:
            k[i] = any(random) * 1e6;
            break;
        case 3:
            k[i] = any(random) * 1e-300;
            break;
        case 4:
            k[i] = i == n / 2 ? std::numeric_limits<double>::infinity() : any(random);
            break;
        case 5:  // a gain in the centre, zeros of both signs around it
            k[i] = i == n / 2 ? 1.37 : i % 2 == 0 ? 0.0 : -0.0;
            break;
        case 6:  // zeros among random coefficients
            k[i] = i % 3 == 1 ? 0.0 : any(random);
            break;
        default:
            k[i] = i == 0 ? std::nan("") : any(random);
            break;
        }
    }
    return k;
}

RowPlan plan_of(const std::vector<double>& k, const RowShape& shape)
{
    RowPlan plan;
    plan_rows(k.data(), shape.kernel_width, shape.kernel_height, shape.channels, plan);
    return plan;
}

template <class T>
std::string first_difference(const std::vector<T>& got, const std::vector<T>& want)
{
    for (std::size_t i = 0; i < want.size(); ++i)
        if (got[i] != want[i]) {
            std::ostringstream s;
            s << "first difference at sample " << i << ": got " << +got[i] << ", want " << +want[i];
            return s.str();
        }
    return "";
}

using VectorRow = std::uint32_t (*)(const unsigned char* const*, const double*, const RowShape&,
                                    unsigned char*);

template <class T> void compare_rows(const char* type)
{
    std::mt19937 random(2027);
    const T max = std::numeric_limits<T>::max();
    const std::vector<std::uint32_t> widths = zelk_test::row_widths({97, 255, 257, 1001});
    // Up to 8 x 8 the AVX2 row converts each chunk of samples once; 9 columns or lines take the
    // plain AVX2 loop.
    const std::uint32_t kernels[][2] = {{1, 1}, {3, 3}, {5, 5}, {7, 5}, {2, 1},
                                        {1, 4}, {8, 8}, {9, 2}, {2, 9}};
    for (std::uint32_t channels = 1; channels <= 4; ++channels)
        for (const auto& kernel : kernels)
            for (std::uint32_t width : widths) {
                const RowShape shape{kernel[0], kernel[1], width * channels, channels,
                                     width % 3 == 0};
                const int kind = static_cast<int>((width + channels) % 8);
                const Content content = static_cast<Content>((width / 3 + channels) % 4);
                const Window<T> window(shape, content, random);
                const std::vector<double> k = kernel_of(shape, kind, random);
                const RowPlan plan = plan_of(k, shape);
                std::vector<T> want(shape.samples, 0x5A);
                convolve_row<T>(window.rows.data(), k.data(), shape, T{0}, max, want.data());
                const std::string where =
                    std::string(type) + ", " + std::to_string(channels) + " channels, kernel " +
                    std::to_string(kernel[0]) + " x " + std::to_string(kernel[1]) + ", width " +
                    std::to_string(width) + ", kernel kind " + std::to_string(kind) +
                    ", absolute " + std::to_string(shape.absolute);

                std::vector<T> fast(shape.samples, 0x5A);
                convolve_row_fast(window.rows.data(), k.data(), &plan, shape, T{0}, max,
                                  fast.data());
                ASSERT_EQ(first_difference(fast, want), "") << "dispatched row, " << where;

                // Each vector path alone: what it writes is the scalar bytes, nothing past the
                // samples it reports.
                const bool avx2 = zelk::cpu_features().avx2;
                const auto check_path = [&](const char* name, std::uint32_t expected, auto run) {
                    std::vector<T> got(shape.samples + 16, 0x5A);
                    const std::uint32_t done = run(got.data());
                    EXPECT_EQ(done, expected) << name << ", " << where;
                    convolve_row<T>(window.rows.data(), k.data(), shape, T{0}, max, got.data(),
                                    done);
                    for (std::size_t i = shape.samples; i < got.size(); ++i)
                        ASSERT_EQ(got[i], T{0x5A})
                            << "written past the row, " << name << ", " << where;
                    got.resize(shape.samples);
                    ASSERT_EQ(first_difference(got, want), "") << name << ", " << where;
                };
                check_path("SSE2 row", shape.samples / 4 * 4, [&](T* out) {
                    return convolve_row_sse2(window.rows.data(), k.data(), shape, out);
                });
                if (avx2)
                    check_path("AVX2 row", shape.samples / 16 * 16, [&](T* out) {
                        return convolve_row_avx2(window.rows.data(), k.data(), plan, shape, out);
                    });
                if constexpr (sizeof(T) == 1) {
                    const bool estimated = avx2 && plan.estimate.usable && !shape.absolute;
                    check_path("AVX2 estimated row",
                               estimated && shape.samples >= 16 ? shape.samples : 0,
                               [&](unsigned char* out) {
                                   return convolve_row_estimate_avx2(window.rows.data(), k.data(),
                                                                     plan, shape, out);
                               });
                }
            }
}

TEST(ConvolutionFastRows, EightBitSamplesGiveTheScalarBytes)
{
    compare_rows<unsigned char>("8-bit");
}

TEST(ConvolutionFastRows, SixteenBitSamplesGiveTheScalarBytes)
{
    compare_rows<unsigned short>("16-bit");
}

// Kernels of whole numbers on 8-bit samples run in 16-bit lanes: the edge kernels, sums of
// magnitudes at the limit of 128 (the extreme sums 255 x 128 in both signs) and one past it
// (left to the double rows), zeros among the coefficients; every width 1 to 70 and longer,
// one to four channels, with and without the absolute value.
TEST(ConvolutionFastRows, WholeNumberKernelsOnEightBitSamplesGiveTheScalarBytes)
{
    struct Kernel {
        std::uint32_t width, height;
        std::vector<double> k;
        bool integer;  // taken by the integer rows
    };
    const Kernel kernels[] = {
        {3, 3, {-1, -1, -1, 2, 2, 2, -1, -1, -1}, true},
        {3, 3, {2, -1, -1, -1, 2, -1, -1, -1, 2}, true},
        {3, 1, {1, 1, 1}, true},
        {1, 1, {128}, true},
        {1, 1, {-128}, true},
        {2, 1, {64, -64}, true},
        {5, 5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1}, true},
        // Coefficients repeated out of order (three groups), and 128 taps of one coefficient
        // (a group sum of 128 x 255) in both signs.
        {3, 3, {1, -2, 3, -2, 1, 3, 1, -2, 3}, true},
        {16, 8, std::vector<double>(128, 1.0), true},
        {8, 16, std::vector<double>(128, -1.0), true},
        {2, 2, {64, 64, 0, 1}, false},  // 129
        {1, 1, {129}, false},
        {3, 1, {1, 0.5, 1}, false},
        {2, 1, {std::nan(""), 1}, false},
        {2, 1, {std::numeric_limits<double>::infinity(), 1}, false},
        {17, 16, std::vector<double>(17 * 16, 0.0), false},  // more cells than the rows take
    };
    std::mt19937 random(77);
    const std::vector<std::uint32_t> widths = zelk_test::row_widths({97, 620, 1001});
    for (const Kernel& kernel : kernels)
        for (std::uint32_t channels = 1; channels <= 4; ++channels)
            for (std::uint32_t width : widths) {
                const RowShape shape{kernel.width, kernel.height, width * channels, channels,
                                     width % 2 == 0};
                const Content content = static_cast<Content>((width + channels) % 4);
                const Window<unsigned char> window(shape, content, random);
                const RowPlan plan = plan_of(kernel.k, shape);
                std::vector<unsigned char> want(shape.samples, 0x5A);
                convolve_row<unsigned char>(window.rows.data(), kernel.k.data(), shape, 0, 255,
                                            want.data());
                const std::string where =
                    std::to_string(kernel.width) + " x " + std::to_string(kernel.height) +
                    " kernel, " + std::to_string(channels) + " channels, width " +
                    std::to_string(width) + ", absolute " + std::to_string(shape.absolute);
                std::vector<unsigned char> fast(shape.samples, 0x5A);
                convolve_row_fast(window.rows.data(), kernel.k.data(), &plan, shape,
                                  static_cast<unsigned char>(0), static_cast<unsigned char>(255),
                                  fast.data());
                ASSERT_EQ(first_difference(fast, want), "") << "dispatched row, " << where;
                const bool avx2 = zelk::cpu_features().avx2;
                for (int p = 0; p < (avx2 ? 2 : 1); ++p) {
                    std::vector<unsigned char> got(shape.samples + 16, 0x5A);
                    const std::uint32_t done =
                        p == 0
                            ? convolve_row_integer_sse2(window.rows.data(), plan, shape, got.data())
                            : convolve_row_integer_avx2(window.rows.data(), plan, shape,
                                                        got.data());
                    const std::uint32_t step = p == 0 ? 8 : 16;
                    // A row of at least one step is written whole.
                    EXPECT_EQ(done, kernel.integer && shape.samples >= step ? shape.samples : 0u)
                        << where;
                    convolve_row<unsigned char>(window.rows.data(), kernel.k.data(), shape, 0, 255,
                                                got.data(), done);
                    for (std::size_t i = shape.samples; i < got.size(); ++i)
                        ASSERT_EQ(got[i], 0x5A) << "written past the row, " << where;
                    got.resize(shape.samples);
                    ASSERT_EQ(first_difference(got, want), "")
                        << (p == 0 ? "SSE2 integer row, " : "AVX2 integer row, ") << where;
                }
            }
}

// The scan chain's three 5 x 5 sharpening kernels (classes 0 and 1, 2 and 3, 4), row by row.
std::vector<double> sharpening(double corner, double outer, double middle, double diagonal,
                               double inner, double centre)
{
    return {corner,   outer,  middle, outer,  corner, outer,  diagonal, inner,    diagonal,
            outer,    middle, inner,  centre, inner,  middle, outer,    diagonal, inner,
            diagonal, outer,  corner, outer,  middle, outer,  corner};
}

struct EstimateCase {
    const char* name;
    std::uint32_t width, height;
    std::vector<double> k;
};

std::vector<EstimateCase> estimate_cases()
{
    return {
        {"sharpening 0-1", 5, 5,
         sharpening(-0.00214, -0.07439, -0.06146, 0.04081, 0.19278, 0.91517)},
        {"sharpening 2-3", 5, 5,
         sharpening(-0.00775, -0.07204, -0.08766, -0.06255, 0.01965, 2.12958)},
        {"sharpening 4", 5, 5,
         sharpening(-0.01656, -0.10373, -0.12867, -0.12566, -0.0406, 3.07584)},
        // Sums that fall on a half (every odd pair, every sum of 2 modulo 4) or within a few
        // units of the last place of one (tenths): the estimate must leave them to the double row.
        {"halves", 2, 1, {0.5, 0.5}},
        {"quarters", 3, 1, {0.25, 0.5, 0.25}},
        {"tenths", 5, 1, {0.1, 0.1, 0.1, 0.1, 0.1}},
        {"tenths mixed", 3, 2, {0.1, 0.2, 0.7, 0.3, -0.2, -0.1}},
        {"box 8 x 8", 8, 8, std::vector<double>(64, 1.0 / 64)},
    };
}

// The estimated AVX2 row and the dispatched row give the scalar bytes for the chain's kernels
// and for kernels whose sums fall on or next to the rounding steps, every width 1 to 70 and
// longer rows, one and three channels, every content.
TEST(ConvolutionFastRows, EstimatedRowGivesTheScalarBytesAtTheRoundingSteps)
{
    std::mt19937 random(4108);
    const std::vector<std::uint32_t> widths = zelk_test::row_widths({97, 620, 2480});
    const bool avx2 = zelk::cpu_features().avx2;
    for (const EstimateCase& c : estimate_cases())
        for (std::uint32_t channels : {1u, 3u})
            for (std::uint32_t width : widths)
                for (int content = 0; content < 4; ++content) {
                    const RowShape shape{c.width, c.height, width * channels, channels, false};
                    const Window<unsigned char> window(shape, static_cast<Content>(content),
                                                       random);
                    const RowPlan plan = plan_of(c.k, shape);
                    ASSERT_TRUE(plan.estimate.usable) << c.name;
                    std::vector<unsigned char> want(shape.samples, 0x5A);
                    convolve_row<unsigned char>(window.rows.data(), c.k.data(), shape, 0, 255,
                                                want.data());
                    const std::string where = std::string(c.name) + ", " +
                                              std::to_string(channels) + " channels, width " +
                                              std::to_string(width) + ", content " +
                                              std::to_string(content);
                    std::vector<unsigned char> fast(shape.samples, 0x5A);
                    convolve_row_fast(window.rows.data(), c.k.data(), &plan, shape,
                                      static_cast<unsigned char>(0),
                                      static_cast<unsigned char>(255), fast.data());
                    ASSERT_EQ(first_difference(fast, want), "") << "dispatched row, " << where;
                    std::vector<unsigned char> got(shape.samples + 32, 0x5A);
                    const std::uint32_t done = convolve_row_estimate_avx2(
                        window.rows.data(), c.k.data(), plan, shape, got.data());
                    EXPECT_EQ(done, avx2 && shape.samples >= 16 ? shape.samples : 0u) << where;
                    for (std::size_t i = done; i < got.size(); ++i)
                        ASSERT_EQ(got[i], 0x5A) << "written past the samples done, " << where;
                    got.resize(done);
                    want.resize(done);
                    ASSERT_EQ(first_difference(got, want), "") << "estimated row, " << where;
                }
}

// The plan's margin holds: for every sample pattern the estimate I / 2^S (I formed here from
// round(c x 2^S)) lies within margin / 2^S of the scalar row's double sum. Checked on random
// samples and on the two patterns that push the quantisation error furthest (255 where the
// integer coefficient is above c x 2^S and 0 elsewhere, and the reverse), for the cases above
// and random kernels of up to 64 taps.
TEST(ConvolutionFastRows, EstimateMarginBoundsTheDoubleSum)
{
    std::mt19937 random(2103);
    std::vector<EstimateCase> cases = estimate_cases();
    std::uniform_real_distribution<double> any(-2.0, 2.0);
    for (std::uint32_t n = 1; n <= 64; n += 9) {
        std::vector<double> k(n);
        for (double& v : k)
            v = any(random) * (n % 2 == 0 ? 4.0 / n : 1e-3);
        cases.push_back({"random", n, 1, k});
    }
    std::uniform_int_distribution<int> sample(0, 255);
    for (const EstimateCase& c : cases) {
        const std::size_t n = c.k.size();
        EstimateKernel e;
        plan_estimate(c.k.data(), c.width, c.height, 1, e);
        ASSERT_TRUE(e.usable) << c.name;
        std::vector<double> scaled(n);
        for (std::size_t t = 0; t < n; ++t)
            scaled[t] = std::nearbyint(std::ldexp(c.k[t], static_cast<int>(e.shift)));
        for (int pattern = 0; pattern < 200; ++pattern) {
            std::vector<int> v(n);
            for (std::size_t t = 0; t < n; ++t) {
                const bool above = scaled[t] > std::ldexp(c.k[t], static_cast<int>(e.shift));
                v[t] = pattern == 0   ? (above ? 255 : 0)
                       : pattern == 1 ? (above ? 0 : 255)
                                      : sample(random);
            }
            std::int64_t integer = 0;
            double sum = 0.0;
            for (std::size_t t = 0; t < n; ++t) {
                integer += static_cast<std::int64_t>(scaled[t]) * v[t];
                sum += static_cast<double>(v[t]) * c.k[t];
            }
            const double estimate =
                std::ldexp(static_cast<double>(integer), -static_cast<int>(e.shift));
            EXPECT_LE(std::fabs(estimate - sum), std::ldexp(e.margin, -static_cast<int>(e.shift)))
                << c.name << ", pattern " << pattern;
        }
    }
}

// Kernels the estimate leaves to the double rows: a NaN or an infinite coefficient, more than
// 64 taps, coefficients too large for 32-bit sums.
TEST(ConvolutionFastRows, EstimateLeavesKernelsItCannotBound)
{
    const EstimateCase refused[] = {
        {"NaN", 3, 1, {0.5, std::nan(""), 0.5}},
        {"infinite", 2, 1, {std::numeric_limits<double>::infinity(), 1.0}},
        {"9 x 8", 9, 8, std::vector<double>(72, 1.0 / 72)},
        {"large", 2, 1, {4000.0, -1.0}},
    };
    for (const EstimateCase& c : refused) {
        EstimateKernel e;
        plan_estimate(c.k.data(), c.width, c.height, 1, e);
        EXPECT_FALSE(e.usable) << c.name;
    }
}

// The worked case: a 3 x 1 kernel (0.25, 0.5, 0.25) over 0, 255, 0, 255: the sums 127.5 round
// up to 128 and the clamp keeps 255 x 3 at the top.
TEST(ConvolutionFastRows, HandWorkedRow)
{
    const unsigned char line[] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    const unsigned char* rows[] = {line};
    const double kernel[] = {0.25, 0.5, 0.25};
    const RowShape shape{3, 1, 8, 1, false};
    RowPlan plan;
    plan_rows(kernel, 3, 1, 1, plan);
    unsigned char out[8] = {};
    convolve_row_fast(rows, kernel, &plan, shape, static_cast<unsigned char>(0),
                      static_cast<unsigned char>(255), out);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], i % 2 == 0 ? 128 : 128) << i;
    const double triple[] = {1.0, 1.0, 1.0};
    plan_rows(triple, 3, 1, 1, plan);
    convolve_row_fast(rows, triple, &plan, shape, static_cast<unsigned char>(0),
                      static_cast<unsigned char>(255), out);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], 255) << i;
}

}  // namespace
