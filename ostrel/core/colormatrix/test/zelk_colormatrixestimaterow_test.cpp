// The estimated 3 x 3 row of 8-bit samples under a double matrix against the scalar double row:
// every byte equal over widths 1 to 70 and long lines, odd offsets, random and extreme contents
// (0 and 255 mixes), the YCbCr matrices of the chain both ways, random matrices, and matrices
// whose sums fall on or next to rounding steps (the pixels the scalar row must form); the plan's
// margin against integer estimates and double sums formed here, on the sample patterns that
// push the estimate furthest; the matrices the plan must leave to the double rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "zelk_colormatrixrows.h"
#include "zelk_cpufeatures.h"

namespace {

using namespace zelk::colormatrix;

const double TO_YCBCR[9] = {0.298992944, 0.587015974, 0.113991082,  -0.16873191, -0.331273123,
                            0.500005033, 0.500005033, -0.418698983, -0.08130605};
const double FROM_YCBCR[9] = {1, 0, 1.402, 1, -0.3441, -0.7141, 1, 1.772, 0};

struct Case {
    std::string name;
    double m[9];
    double o[3];
    Coefficients<double> view() const { return {m, o, 3, 3}; }
};

// The offsets the engine combines for pre (added to the samples) and post.
Case with_offsets(std::string name, const double* m, const double* pre, const double* post)
{
    Case c{std::move(name), {}, {}};
    for (int i = 0; i < 9; ++i)
        c.m[i] = m[i];
    for (int i = 0; i < 3; ++i) {
        double o = 0;
        for (int j = 0; j < 3; ++j)
            o += pre[j] * m[i * 3 + j];
        c.o[i] = o + post[i];
    }
    return c;
}

// Coefficients at both ends of what the row's words take at S = 22: -2^22 and 2^22 - 1, each
// channel at both, with the sums just within 32 bits.
Case at_the_split_limits()
{
    const double top = std::ldexp(4194303.0, -22);
    return {"at the split limits", {-1, top, 0, top, 0, -1, 0, -1, top}, {0, 0.25, 0.5}};
}

std::vector<Case> cases(std::mt19937& random)
{
    const double none[3] = {0, 0, 0}, chroma[3] = {0, 128, 128}, back[3] = {0, -128, -128};
    std::vector<Case> all = {with_offsets("to YCbCr", TO_YCBCR, none, chroma),
                             with_offsets("from YCbCr", FROM_YCBCR, back, none),
                             with_offsets("to YCbCr, no offset", TO_YCBCR, none, none)};
    all.push_back(at_the_split_limits());
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> steps(-6, 6);
    for (int n = 0; n < 6; ++n) {
        Case r{"random " + std::to_string(n), {}, {}};
        for (double& m : r.m)
            m = 1.5 * unit(random);
        for (double& o : r.o)
            o = 200 * unit(random);
        all.push_back(r);
        // Halves and quarters: many sums land exactly on x.5, the rounding steps.
        Case h{"halves " + std::to_string(n), {}, {}};
        for (double& m : h.m)
            m = 0.25 * steps(random);
        for (double& o : h.o)
            o = 0.5 * steps(random) + 0.25 * (n % 2);
        all.push_back(h);
        // The same a hair off: sums next to the steps, on either side.
        Case near = h;
        near.name = "next to halves " + std::to_string(n);
        for (double& m : near.m)
            m += (n % 2 == 0 ? 1 : -1) * 1e-9;
        near.o[n % 3] = std::nextafter(near.o[n % 3], n % 2 == 0 ? 1e9 : -1e9);
        all.push_back(near);
    }
    return all;
}

enum class Content { noise, extremes, zeros, maxima, steps };

std::vector<unsigned char> input_line(std::size_t samples, std::size_t offset, Content content,
                                      std::mt19937& random)
{
    std::vector<unsigned char> line(offset + samples + 64, 0);
    std::uniform_int_distribution<int> any(0, 255), bit(0, 1);
    for (std::size_t i = 0; i < samples; ++i) {
        int v = 0;
        switch (content) {
        case Content::noise:
            v = any(random);
            break;
        case Content::extremes:
            v = bit(random) * 255;
            break;
        case Content::zeros:
            break;
        case Content::maxima:
            v = 255;
            break;
        case Content::steps:
            v = (i / 3) % 2 == 0 ? 255 : static_cast<int>(i % 7);
            break;
        }
        line[offset + i] = static_cast<unsigned char>(v);
    }
    return line;
}

// Whether some output of the line's pixels lands exactly on a rounding step (v + 0.5 whole).
bool on_a_step(const unsigned char* in, std::uint32_t pixels, const Case& c)
{
    for (std::uint32_t x = 0; x < pixels; ++x)
        for (int i = 0; i < 3; ++i) {
            const double v = in[3 * x] * c.m[3 * i] + in[3 * x + 1] * c.m[3 * i + 1] +
                             in[3 * x + 2] * c.m[3 * i + 2] + c.o[i];
            if (v + 0.5 == std::floor(v + 0.5) && v > 0 && v < 255)
                return true;
        }
    return false;
}

TEST(ColorMatrixEstimateRow, GivesTheScalarBytes)
{
    std::mt19937 random(1402);
    std::vector<std::uint32_t> widths;
    for (std::uint32_t w = 1; w <= 70; ++w)
        widths.push_back(w);
    widths.insert(widths.end(), {97, 256, 1001});
    const bool avx2 = zelk::cpu_features().avx2;
    int stepped = 0;
    for (const Case& c : cases(random)) {
        EstimatePlan plan;
        plan_estimate(c.view(), plan);
        ASSERT_TRUE(plan.usable) << c.name;
        for (std::uint32_t width : widths)
            for (int content = 0; content < 5; ++content) {
                const std::size_t samples = std::size_t{width} * 3;
                const std::size_t offset = 1 + (width + content) % 7;
                const auto in = input_line(samples, offset, static_cast<Content>(content), random);
                std::vector<unsigned char> want(samples), got(samples + 64, 0x5A);
                color_matrix_row_3x3<double, unsigned char>(in.data() + offset, want.data(), 0,
                                                            width, c.view());
                const std::uint32_t done = color_matrix_row_estimate(
                    in.data() + offset, got.data() + 1, width, c.view(), plan);
                const std::string where = c.name + ", width " + std::to_string(width) +
                                          ", content " + std::to_string(content);
                ASSERT_EQ(done, avx2 ? width / 32 * 32 : 0u) << where;
                for (std::size_t s = 0; s < std::size_t{done} * 3; ++s)
                    ASSERT_EQ(+got[1 + s], +want[s]) << where << ", sample " << s;
                ASSERT_EQ(got[0], 0x5A) << where;
                for (std::size_t s = std::size_t{done} * 3 + 1; s < got.size(); ++s)
                    ASSERT_EQ(got[s], 0x5A) << where << ", written past the steps";
                stepped += done > 0 && on_a_step(in.data() + offset, done, c) ? 1 : 0;
            }
    }
    if (avx2) {
        EXPECT_GT(stepped, 100) << "lines with sums on rounding steps";
    }
}

// The plan's margin holds: |fl(v + 0.5) x 2^S - I| <= B for the double sum v formed as the
// scalar row forms it and the integer estimate I formed from the plan, over random samples and
// the samples (0 or 255 per channel) that add up every coefficient's rounding error one way.
TEST(ColorMatrixEstimateRow, TheMarginBoundsTheDoubleSums)
{
    std::mt19937 random(1772);
    std::uniform_int_distribution<int> any(0, 255);
    for (const Case& c : cases(random)) {
        EstimatePlan plan;
        plan_estimate(c.view(), plan);
        ASSERT_TRUE(plan.usable) << c.name;
        const double scale = std::ldexp(1.0, static_cast<int>(plan.shift));
        double worst = 0;
        for (int i = 0; i < 3; ++i) {
            std::vector<std::array<int, 3>> samples;
            for (int n = 0; n < 2000; ++n)
                samples.push_back({any(random), any(random), any(random)});
            for (int sign : {1, -1}) {
                std::array<int, 3> push{};
                for (int j = 0; j < 3; ++j) {
                    const double error = plan.coefficient[3 * i + j] / scale - c.m[3 * i + j];
                    push[j] = sign * error > 0 ? 255 : 0;
                }
                samples.push_back(push);
            }
            for (int j = 0; j < 3; ++j) {
                ASSERT_GE(plan.coefficient[3 * i + j], -(1 << 22)) << c.name;
                ASSERT_LT(plan.coefficient[3 * i + j], 1 << 22) << c.name;
            }
            for (const auto& x : samples) {
                const double v =
                    x[0] * c.m[3 * i] + x[1] * c.m[3 * i + 1] + x[2] * c.m[3 * i + 2] + c.o[i];
                std::int64_t estimate = plan.bias[i];
                for (int j = 0; j < 3; ++j)
                    estimate += std::int64_t{x[j]} * plan.coefficient[3 * i + j];
                ASSERT_LT(std::llabs(estimate) + plan.margin[i], std::int64_t{1} << 31) << c.name;
                const double distance =
                    std::fabs((v + 0.5) * scale - static_cast<double>(estimate));
                ASSERT_LE(distance, plan.margin[i]) << c.name << ", output " << i;
                worst = std::max(worst, distance / plan.margin[i]);
            }
        }
        // A bound far wider than the sums ever need would send needless pixels to the scalar row.
        if (c.name.rfind("to YCbCr", 0) == 0) {
            EXPECT_GT(worst, 0.2) << c.name;
            EXPECT_LT(static_cast<double>(plan.margin[0]) / scale, 5e-4) << c.name;
        }
    }
}

// The plan takes the largest shift whose coefficients the row's words hold: the limits case at
// 22, both ends of the coefficients reached.
TEST(ColorMatrixEstimateRow, TakesTheLargestShiftTheWordsHold)
{
    const Case c = at_the_split_limits();
    EstimatePlan plan;
    plan_estimate(c.view(), plan);
    ASSERT_TRUE(plan.usable);
    EXPECT_EQ(plan.shift, 22u);
    EXPECT_EQ(*std::min_element(plan.coefficient, plan.coefficient + 9), -(1 << 22));
    EXPECT_EQ(*std::max_element(plan.coefficient, plan.coefficient + 9), (1 << 22) - 1);
    // Small coefficients, no offset: the sums allow 2^24, the words of 0.3 only 2^23.
    const double small[9] = {0.3, -0.1, 0.05, 0.05, 0.2, -0.2, 0.1, 0.1, 0.1};
    const double none[3] = {0, 0, 0};
    plan_estimate(with_offsets("small", small, none, none).view(), plan);
    ASSERT_TRUE(plan.usable);
    EXPECT_EQ(plan.shift, 23u);
}

// Lines that end where a step ends, in buffers of exactly their size (the sanitizer build sees
// any read or write past them): the last load of a step starts early enough.
TEST(ColorMatrixEstimateRow, ReadsAndWritesOnlyTheLine)
{
    std::mt19937 random(1403);
    const bool avx2 = zelk::cpu_features().avx2;
    for (const Case& c : {with_offsets("to YCbCr", TO_YCBCR, std::array<double, 3>{}.data(),
                                       std::array<double, 3>{0, 128, 128}.data()),
                          at_the_split_limits()}) {
        EstimatePlan plan;
        plan_estimate(c.view(), plan);
        ASSERT_TRUE(plan.usable) << c.name;
        for (std::uint32_t width : {32u, 64u, 96u})
            for (int content = 0; content < 5; ++content) {
                const std::size_t samples = std::size_t{width} * 3;
                const auto padded = input_line(samples, 0, static_cast<Content>(content), random);
                const std::vector<unsigned char> in(padded.begin(), padded.begin() + samples);
                std::vector<unsigned char> want(samples), got(samples);
                color_matrix_row_3x3<double, unsigned char>(in.data(), want.data(), 0, width,
                                                            c.view());
                const std::uint32_t done =
                    color_matrix_row_estimate(in.data(), got.data(), width, c.view(), plan);
                ASSERT_EQ(done, avx2 ? width : 0u) << c.name;
                if (avx2) {
                    EXPECT_EQ(got, want)
                        << c.name << ", width " << width << ", content " << content;
                }
            }
    }
}

TEST(ColorMatrixEstimateRow, LeavesMatricesItCannotBoundToTheDoubleRows)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double none[3] = {0, 0, 0};
    struct Refused {
        const char* name;
        int index;  // 0-8 a coefficient, 9-11 an offset
        double value;
    } refused[] = {{"infinite coefficient", 4, inf},
                   {"NaN coefficient", 0, std::nan("")},
                   {"infinite offset", 10, -inf},
                   {"NaN offset", 11, std::nan("")},
                   {"coefficient too large for 32 bits", 2, 1e6},
                   {"offset too large for 32 bits", 9, 1e9}};
    for (const auto& r : refused) {
        Case c = with_offsets(r.name, TO_YCBCR, none, none);
        (r.index < 9 ? c.m[r.index] : c.o[r.index - 9]) = r.value;
        EstimatePlan plan;
        plan.usable = true;
        plan_estimate(c.view(), plan);
        EXPECT_FALSE(plan.usable) << r.name;
        std::vector<unsigned char> in(96 * 3, 200), out(96 * 3, 0x5A);
        EXPECT_EQ(color_matrix_row_estimate(in.data(), out.data(), 96, c.view(), plan), 0u)
            << r.name;
        EXPECT_EQ(out[0], 0x5A) << r.name;
    }
    // Tiny coefficients are bounded (they round to 0 with a small margin).
    Case tiny = with_offsets("tiny", TO_YCBCR, none, none);
    tiny.m[3] = 1e-300;
    EstimatePlan plan;
    plan_estimate(tiny.view(), plan);
    EXPECT_TRUE(plan.usable);
}

}  // namespace
