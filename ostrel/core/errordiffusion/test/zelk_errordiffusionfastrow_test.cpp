// The error-diffusion row the engines run against the plain row it stands in for: the same
// output bytes and the same error lines (margins included), for the three kernels over 8- and
// 16-bit samples, with the kernels' defaults (the constant path), caller weights over 256 and
// weights over another divisor, at widths 1 to 70 and a few long ones, with lines at odd byte
// offsets, pending errors from none to large, and samples at the extremes and around the
// threshold. Several rows run in a row, the error lines rotated between them as the engine does.
// The engines' row (error_diffusion_row_clearing) gives the same with the current line cleared;
// the large kernel's split row gives it in SSE2 as well as in the AVX2 the processor may allow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "zelk_errordiffusionfastrow.h"
#include "zelk_errordiffusionrow.h"
#include "zelk_errordiffusiontype1engine.h"
#include "zelk_errordiffusiontype2engine.h"
#include "zelk_errordiffusiontype3engine.h"
#include "zelk_samplenoise.h"
#include "zelk_sampletypes.h"

namespace {

using namespace zelk;
using Bytes = std::vector<unsigned char>;

enum class Content { noise, zeros, maxima, threshold, alternating };
const Content CONTENTS[] = {Content::noise, Content::zeros, Content::maxima, Content::threshold,
                            Content::alternating};

template <class T> T sample_of(Content content, std::size_t i, std::uint32_t random)
{
    constexpr std::uint32_t MAX = T(~T(0));
    switch (content) {
    case Content::noise:
        return static_cast<T>(random);
    case Content::zeros:
        return 0;
    case Content::maxima:
        return static_cast<T>(MAX);
    case Content::threshold:  // just below, at and just above
        return static_cast<T>((MAX + 1) / 2 - 1 + i % 3);
    case Content::alternating:
        return static_cast<T>(i % 2 == 0 ? MAX : 0);
    }
    return 0;
}

// The weights and divisor of one case.
struct WeightSet {
    std::vector<unsigned char> weights;
    std::int32_t divisor;
    std::string name;
};

// Random weights summing to at most sum (as the engine's check asks for 256).
template <class Kernel> std::vector<unsigned char> uneven(unsigned sum, std::mt19937& random)
{
    std::vector<unsigned char> w(Kernel::WEIGHTS);
    std::uniform_int_distribution<unsigned> any(0, 2 * sum / Kernel::WEIGHTS);
    unsigned total = 0;
    for (unsigned char& x : w) {
        const unsigned v = std::min(any(random), sum - total);
        x = static_cast<unsigned char>(v);
        total += v;
    }
    return w;
}

template <class Kernel> std::vector<WeightSet> weight_sets(std::mt19937& random)
{
    const std::vector<unsigned char> defaults(Kernel::DEFAULTS, Kernel::DEFAULTS + Kernel::WEIGHTS);
    std::vector<unsigned char> heavy(Kernel::WEIGHTS, 0);
    heavy[0] = 255;  // one weight at the top of its range
    heavy[Kernel::WEIGHTS - 1] = 1;
    return {{defaults, Kernel::DEFAULT_DIVISOR, "defaults"},
            {defaults, 256, "default values over 256"},
            {uneven<Kernel>(256, random), 256, "uneven weights over 256"},
            {heavy, 256, "one heavy weight over 256"},
            {std::vector<unsigned char>(Kernel::WEIGHTS, 0), 256, "zero weights"},
            {uneven<Kernel>(48, random), 48, "uneven weights over 48"}};
}

// Error lines with their margins, and pointers at pixel 0 of each.
struct ErrorLines {
    std::vector<std::vector<std::int32_t>> lines;
    std::uint32_t margin;
    std::int32_t* rows[3] = {};

    ErrorLines(std::uint32_t count, std::uint32_t width, std::uint32_t margin_ints,
               std::int32_t bound, std::mt19937& random)
        : lines(count, std::vector<std::int32_t>(width + 2 * margin_ints)), margin(margin_ints)
    {
        std::uniform_int_distribution<std::int32_t> any(-bound, bound);
        for (auto& line : lines)
            for (std::int32_t& e : line)
                e = bound == 0 ? 0 : any(random);
        point();
    }
    ErrorLines(const ErrorLines& other) : lines(other.lines), margin(other.margin) { point(); }
    void point()
    {
        for (std::size_t k = 0; k < lines.size(); ++k)
            rows[k] = lines[k].data() + margin;
    }
    // As the engine does after a row: line 0 cleared and moved to the end.
    void rotate()
    {
        std::vector<std::int32_t> done(lines[0].size(), 0);
        lines.erase(lines.begin());
        lines.push_back(done);
        point();
    }
};

std::string error_difference(const ErrorLines& got, const ErrorLines& want)
{
    for (std::size_t k = 0; k < want.lines.size(); ++k)
        for (std::size_t i = 0; i < want.lines[k].size(); ++i)
            if (got.lines[k][i] != want.lines[k][i])
                return "error line " + std::to_string(k) + " index " +
                       std::to_string(static_cast<long>(i) - static_cast<long>(want.margin)) +
                       ": got " + std::to_string(got.lines[k][i]) + ", want " +
                       std::to_string(want.lines[k][i]);
    return "";
}

// One case: rows rows of width samples at byte offset offset, both rows from the same errors.
template <class T, class Kernel>
void check(std::uint32_t width, std::uint32_t offset, Content content, std::int32_t bound,
           std::uint32_t rows, const WeightSet& set, std::mt19937& random, const char* kernel)
{
    const std::string what = std::string(kernel) + ", " + std::to_string(8 * sizeof(T)) +
                             " bits, width " + std::to_string(width) + ", offset " +
                             std::to_string(offset) + ", content " +
                             std::to_string(static_cast<int>(content)) + ", errors up to " +
                             std::to_string(bound) + ", " + set.name;
    ErrorLines fast(Kernel::LINES, width, Kernel::MARGIN, bound, random);
    ErrorLines plain(fast), clearing(fast), narrow(fast);
    const std::size_t out_bytes = (std::size_t{width} + 7) / 8;
    for (std::uint32_t y = 0; y < rows; ++y) {
        const std::vector<std::uint32_t> randoms = zelk_test::noise<std::uint32_t>(width, random());
        Bytes line(offset + std::size_t{width} * sizeof(T));
        for (std::uint32_t x = 0; x < width; ++x) {
            const T v = sample_of<T>(content, x + y, randoms[x]);
            std::memcpy(&line[offset + std::size_t{x} * sizeof(T)], &v, sizeof(T));
        }
        // Guard bytes past the output line; the fast row's output starts as garbage.
        Bytes got(out_bytes + 4, 0xA5), want(out_bytes + 4, 0xA5);
        error_diffusion_row_fast<T, Kernel>(&line[offset], got.data(), width, fast.rows,
                                            set.weights.data(), set.divisor);
        error_diffusion_row<T, Kernel>(&line[offset], want.data(), width, plain.rows,
                                       set.weights.data(), set.divisor);
        ASSERT_EQ(zelk_test::first_difference(got, want, 1), "") << what << ", row " << y;
        ASSERT_EQ(error_difference(fast, plain), "") << what << ", row " << y;
        // The engines' row: the same, with the current line cleared.
        Bytes cleared(out_bytes + 4, 0xA5);
        error_diffusion_row_clearing<T, Kernel>(&line[offset], cleared.data(), width, clearing.rows,
                                                set.weights.data(), set.divisor);
        ASSERT_EQ(zelk_test::first_difference(cleared, want, 1), "") << what << ", row " << y;
        std::fill(plain.lines[0].begin(), plain.lines[0].end(), 0);
        ASSERT_EQ(error_difference(clearing, plain), "") << what << ", cleared, row " << y;
        // The split row in SSE2 where the processor would take AVX2.
        if constexpr (sizeof(T) == 1 && errordiffusion_detail::splits<Kernel>()) {
            if (set.divisor == Kernel::DEFAULT_DIVISOR &&
                std::equal(set.weights.begin(), set.weights.end(), Kernel::DEFAULTS)) {
                Bytes sse2(out_bytes + 4, 0xA5);
                error_diffusion_row_split<Kernel>(&line[offset], sse2.data(), width, narrow.rows,
                                                  true, false);
                ASSERT_EQ(zelk_test::first_difference(sse2, want, 1), "") << what << ", SSE2";
                ASSERT_EQ(error_difference(narrow, plain), "") << what << ", SSE2, row " << y;
            }
        }
        fast.rotate();
        plain.rotate();
        clearing.rotate();
        narrow.rotate();
    }
}

template <class Kernel> void sweep(const char* kernel)
{
    std::mt19937 random(20270102);
    for (const WeightSet& set : weight_sets<Kernel>(random)) {
        const std::uint32_t rows = 3;
        std::vector<std::uint32_t> widths;
        for (std::uint32_t w = 1; w <= 70; ++w)
            widths.push_back(w);
        for (std::uint32_t w : {255u, 256u, 1001u})
            widths.push_back(w);
        for (std::uint32_t width : widths) {
            const Content content = CONTENTS[width % std::size(CONTENTS)];
            const std::uint32_t offset = width % 4;
            // 1030: errors on both sides of the edges of the large kernel's share table.
            for (std::int32_t bound : {0, 300, 1030, 1 << 22}) {
                check<unsigned char, Kernel>(width, offset, content, bound, rows, set, random,
                                             kernel);
                check<unsigned short, Kernel>(width, offset, content, bound, rows, set, random,
                                              kernel);
            }
        }
        // Every content at one width, on top of the rotation above.
        for (Content content : CONTENTS) {
            check<unsigned char, Kernel>(37, 1, content, 300, rows, set, random, kernel);
            check<unsigned short, Kernel>(37, 3, content, 300, rows, set, random, kernel);
        }
    }
}

TEST(ErrorDiffusionFastRow, SmallKernelGivesThePlainRowsBytesAndErrors)
{
    sweep<ZELK_ErrorDiffusionKernel1>("small kernel");
}

TEST(ErrorDiffusionFastRow, LargeKernelGivesThePlainRowsBytesAndErrors)
{
    sweep<ZELK_ErrorDiffusionKernel2>("large kernel");
}

TEST(ErrorDiffusionFastRow, WideKernelGivesThePlainRowsBytesAndErrors)
{
    sweep<ZELK_ErrorDiffusionKernel3>("wide kernel");
}

// The large kernel's defaults at every pending error around its share table, one pixel at a
// time: the shares are the plain row's inside the table's span, at both its edges and past them.
TEST(ErrorDiffusionFastRow, LargeKernelSharesAtEveryErrorAroundTheTable)
{
    using Kernel = ZELK_ErrorDiffusionKernel2;
    std::mt19937 random(3);
    for (std::int32_t e = -1300; e <= 1300; ++e) {
        for (const unsigned char sample : {0, 200}) {
            ErrorLines fast(Kernel::LINES, 1, Kernel::MARGIN, 0, random);
            fast.lines[0][Kernel::MARGIN] = e;
            ErrorLines plain(fast);
            unsigned char got = 0, want = 0;
            error_diffusion_row_fast<unsigned char, Kernel>(
                &sample, &got, 1, fast.rows, Kernel::DEFAULTS, Kernel::DEFAULT_DIVISOR);
            error_diffusion_row<unsigned char, Kernel>(&sample, &want, 1, plain.rows,
                                                       Kernel::DEFAULTS, Kernel::DEFAULT_DIVISOR);
            ASSERT_EQ(got, want) << "error " << e << ", sample " << int{sample};
            ASSERT_EQ(error_difference(fast, plain), "")
                << "error " << e << ", sample " << int{sample};
        }
    }
}

// The large kernel's defaults on 8-bit samples, one row against the plain row from the same
// pending errors: the bytes and every error line.
void check_large_row(const Bytes& line, const ErrorLines& errors, const std::string& what)
{
    using Kernel = ZELK_ErrorDiffusionKernel2;
    const std::uint32_t width = static_cast<std::uint32_t>(line.size());
    ErrorLines fast(errors), plain(errors), clearing(errors), narrow(errors);
    Bytes got((width + 7) / 8 + 4, 0xA5), want(got.size(), 0xA5), cleared(got.size(), 0xA5);
    Bytes sse2(got.size(), 0xA5);
    error_diffusion_row_fast<unsigned char, Kernel>(line.data(), got.data(), width, fast.rows,
                                                    Kernel::DEFAULTS, Kernel::DEFAULT_DIVISOR);
    error_diffusion_row<unsigned char, Kernel>(line.data(), want.data(), width, plain.rows,
                                               Kernel::DEFAULTS, Kernel::DEFAULT_DIVISOR);
    error_diffusion_row_clearing<unsigned char, Kernel>(line.data(), cleared.data(), width,
                                                        clearing.rows, Kernel::DEFAULTS,
                                                        Kernel::DEFAULT_DIVISOR);
    error_diffusion_row_split<Kernel>(line.data(), sse2.data(), width, narrow.rows, false, false);
    ASSERT_EQ(zelk_test::first_difference(got, want, 1), "") << what;
    ASSERT_EQ(error_difference(fast, plain), "") << what;
    ASSERT_EQ(zelk_test::first_difference(cleared, want, 1), "") << what << ", cleared";
    ASSERT_EQ(zelk_test::first_difference(sse2, want, 1), "") << what << ", SSE2";
    ASSERT_EQ(error_difference(narrow, plain), "") << what << ", SSE2";
    std::fill(plain.lines[0].begin(), plain.lines[0].end(), 0);
    ASSERT_EQ(error_difference(clearing, plain), "") << what << ", cleared";
}

// Rows as wide as a page and widths around the blocks of eight pixels and the 256 columns the
// row's share window holds, several rows in a row, pending errors near the edges of the shares
// the row holds in 16 bits (+-1024) and inside them.
TEST(ErrorDiffusionFastRow, LargeKernelDefaultsOnLongRows)
{
    using Kernel = ZELK_ErrorDiffusionKernel2;
    std::mt19937 random(12);
    const WeightSet defaults{{Kernel::DEFAULTS, Kernel::DEFAULTS + Kernel::WEIGHTS},
                             Kernel::DEFAULT_DIVISOR,
                             "defaults"};
    for (std::uint32_t width :
         {247u, 252u, 257u, 263u, 264u, 268u, 272u, 273u, 511u, 513u, 767u, 2480u}) {
        for (std::int32_t bound : {0, 500, 780, 1100}) {
            const Content content = CONTENTS[(width + bound) % std::size(CONTENTS)];
            check<unsigned char, Kernel>(width, width % 3, content, bound, 4, defaults, random,
                                         "large kernel");
        }
    }
}

// One pending error past the 16-bit shares at one pixel of a long row, the others small: the
// row changes to the plain arithmetic there (at the first and last pixels, at either end of a
// block, before and after the share window moves on) and gives the plain row's bytes and lines.
TEST(ErrorDiffusionFastRow, LargeKernelDefaultsWithOneErrorPastTheShares)
{
    using Kernel = ZELK_ErrorDiffusionKernel2;
    std::mt19937 random(5);
    for (const std::uint32_t width : {1u, 2u, 7u, 8u, 9u, 16u, 17u, 33u, 300u, 600u}) {
        const std::vector<std::uint32_t> noise = zelk_test::noise<std::uint32_t>(width, 9);
        Bytes line(width);
        for (std::uint32_t x = 0; x < width; ++x)
            line[x] = static_cast<unsigned char>(noise[x]);
        for (std::uint32_t at :
             {0u,  1u,  6u,  7u,   8u,   15u,  16u,  23u,  24u,       31u,
              32u, 47u, 48u, 255u, 256u, 263u, 264u, 271u, width - 2, width - 1}) {
            if (at >= width)
                continue;
            for (const std::int32_t big : {-1400, -1025, 1100, 3000000}) {
                ErrorLines errors(Kernel::LINES, width, Kernel::MARGIN, 200, random);
                errors.rows[0][at] = big;
                check_large_row(line, errors,
                                "width " + std::to_string(width) + ", pending error " +
                                    std::to_string(big) + " at " + std::to_string(at));
            }
        }
    }
}

// Every pending error from -1300 to 1300 at every pixel of rows of 12 and 20 (whole vectors of
// targets and the pixels they leave), with samples from 0 to 255: each share of the vector lanes
// is the plain row's, at both edges of the 16-bit shares and past them.
TEST(ErrorDiffusionFastRow, LargeKernelDefaultsAtEveryErrorInVectors)
{
    using Kernel = ZELK_ErrorDiffusionKernel2;
    std::mt19937 random(8);
    for (const std::uint32_t width : {12u, 20u}) {
        Bytes line(width);
        for (std::uint32_t x = 0; x < width; ++x)
            line[x] = static_cast<unsigned char>(x * 255 / (width - 1));
        for (std::int32_t e = -1300; e <= 1300; ++e) {
            ErrorLines errors(Kernel::LINES, width, Kernel::MARGIN, 0, random);
            for (std::uint32_t x = 0; x < width; ++x)
                errors.rows[0][x] = e;
            check_large_row(line, errors,
                            "width " + std::to_string(width) + ", pending error " +
                                std::to_string(e));
        }
    }
}

// The hand-worked pixel of the small kernel's defaults: 128 gives 1 and the error -127, whose
// shares are -56 to (+1, 0), -40 to (0, +1), -24 to (-1, +1) in the margin and the rest -7 to
// (+1, +1).
TEST(ErrorDiffusionFastRow, OnePixelOfTheSmallKernel)
{
    std::mt19937 random(1);
    ErrorLines errors(2, 1, 1, 0, random);
    const unsigned char in = 128;
    unsigned char out = 0;
    error_diffusion_row_fast<unsigned char, ZELK_ErrorDiffusionKernel1>(
        &in, &out, 1, errors.rows, ZELK_ErrorDiffusionKernel1::DEFAULTS, 256);
    EXPECT_EQ(out, 0x80);
    EXPECT_EQ(errors.lines[0], (std::vector<std::int32_t>{0, 0, -56}));
    EXPECT_EQ(errors.lines[1], (std::vector<std::int32_t>{-24, -40, -7}));
}

}  // namespace
