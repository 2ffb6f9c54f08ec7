// Error diffusion through pipelines: the three kernels over both sample types against a
// reference that carries every error in a whole-image grid (dropping what falls outside),
// hand-worked lines, the pass-through and the unknown type, every refusal with its code and
// site, and an allocation-failure sweep per kernel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "zelk_errordiffusion.h"
#include "zelk_errordiffusiontype1.h"
#include "zelk_errordiffusiontype2.h"
#include "zelk_errordiffusiontype3.h"
#include "zelk_expectreport.h"
#include "zelk_pipelinetest.h"
#include "zelk_samplenoise.h"
#include "zelk_sampletypes.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using namespace zelk;
using zelk_test::expect_report;
using Bytes = std::vector<unsigned char>;
using Weights = std::vector<unsigned char>;

// ---- the reference ----------------------------------------------------------------------------

struct Tap {
    // The target lies dx to the right and dy down. A tap with dy 0 has a positive dx, so an error
    // goes to pixels the scan has yet to reach.
    int dx, dy, weight;  // weight: index into the weights
};

// The kernels as the description draws them; index -1 is the rest tap.
const std::vector<Tap> KERNEL[3] = {{{1, 0, 3}, {-1, 1, 2}, {0, 1, 1}, {1, 1, -1}},
                                    {{1, 0, 11},
                                     {2, 0, 10},
                                     {-2, 1, 9},
                                     {-1, 1, 8},
                                     {0, 1, 7},
                                     {1, 1, 6},
                                     {2, 1, 5},
                                     {-2, 2, 4},
                                     {-1, 2, 3},
                                     {0, 2, 2},
                                     {1, 2, 1},
                                     {2, 2, 0}},
                                    {{1, 0, 8},
                                     {2, 0, 7},
                                     {3, 0, 6},
                                     {-3, 1, 5},
                                     {-2, 1, 4},
                                     {-1, 1, 3},
                                     {0, 1, 2},
                                     {1, 1, 1},
                                     {2, 1, 0}}};
// The first and third sets sum to 256 and the second to 48, so a run with type 1's defaults has to
// pair them with divisor 48.
const Weights DEFAULTS[3] = {
    {16, 80, 48, 112}, {1, 3, 5, 3, 1, 3, 5, 7, 5, 3, 5, 7}, {0, 64, 32, 16, 16, 0, 0, 0, 128}};
// These count weights, not taps: type 0 needs four although its taps read three of them, because
// weight 0 still enters the sum check.
const std::size_t COUNT[3] = {4, 12, 9};

// Rounded to nearest, halves away from zero: the magnitude's share with the sign put back.
std::int64_t share(std::int64_t v, std::int64_t w, std::int64_t divisor)
{
    // Rounding works on the magnitude because integer division cuts toward zero. For v = -127, w =
    // 112 and divisor 256 it is (14224 + 128) / 256 = 56, put back as -56; adding the half to the
    // negative product would give -55.
    const std::int64_t magnitude = ((v < 0 ? -v : v) * w + divisor / 2) / divisor;
    return v < 0 ? -magnitude : magnitude;
}

// Scans the image line by line from the left and returns one bit per pixel, packed by line. Since
// errors go right or down, the pending error of a pixel is complete when the scan gets to it, and
// one grid as large as the image replaces the engine's moving error lines and their margins.
Bytes reference(const std::vector<std::uint32_t>& samples, std::uint32_t width,
                std::uint32_t height, int type, const Weights& weights, std::int64_t divisor,
                std::int64_t max)
{
    std::vector<std::int64_t> error(std::size_t{width} * height, 0);
    // Lines start on a byte boundary: 13 pixels take 2 bytes, and the 3 bits left over stay 0 from
    // the initial fill.
    const std::size_t line = (width + 7) / 8;
    Bytes out(line * height, 0);
    // Signed 64-bit counters let x + dx become negative, which the bounds check below relies on;
    // an unsigned x of 0 with dx -1 would wrap to a huge column.
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < width; ++x) {
            std::int64_t v = samples[y * width + x] + error[y * width + x];
            // The threshold is 128 for max 255 and 32768 for max 65535. The pending error may have
            // taken v below 0 or above max, and it is not clamped.
            if (v >= (max + 1) / 2) {
                out[y * line + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
                v -= max;
            }
            // The rest tap gets what is left here, so it has to stand last in its kernel. With the
            // small kernel's defaults and v = 100 the shares are 44, 19 and 31, and the rest is 6.
            std::int64_t left = v;
            for (const Tap& t : KERNEL[type]) {
                const std::int64_t s = t.weight < 0 ? left : share(v, weights[t.weight], divisor);
                // The share is taken off before the bounds check, so one that falls outside the
                // image is lost and does not reach the rest tap.
                left -= s;
                const std::int64_t tx = x + t.dx, ty = y + t.dy;
                // No lower bound is needed for ty, since dy is never negative in the kernels.
                if (tx >= 0 && tx < width && ty < height)
                    error[ty * width + tx] += s;
            }
        }
    }
    return out;
}

// A grey image: a ramp, a flat stretch at the threshold and noise.
std::vector<std::uint32_t> grey(std::uint32_t width, std::uint32_t height, std::uint16_t bits)
{
    const std::uint32_t max = bits == 8 ? 255 : 65535;
    const std::vector<std::uint16_t> noise = zelk_test::noise<std::uint16_t>(width * height, width);
    std::vector<std::uint32_t> v(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t i = std::size_t{y} * width + x;
            v[i] = y % 3 == 0   ? max * x / (width > 1 ? width - 1 : 1)
                   : y % 3 == 1 ? (max + 1) / 2
                                : noise[i] & max;
        }
    return v;
}

// Makes the pipeline stage that puts error diffusion behind the given engine. The closure copies
// the pointer and not the weights, so the caller has to keep them alive until the pipeline has
// been built.
zelk_test::BuildStage diffusion(int type, const Weights* weights)
{
    return [=](ZELK_Manager* m, ZELK_Engine* in) -> ZELK_Engine* {
        // Null chooses the overload without weights, which is not the same as passing the default
        // values: for type 1 the divisor differs.
        if (weights == nullptr)
            return ZELK_ErrorDiffusion(m).engine(in, type);
        // This vector ends with the stage, so the engine handed back cannot go on using it. A push
        // that fails gives up with a null engine, a path the allocation sweep below can take.
        ZELK_Vector<unsigned char> w(m);
        for (unsigned char x : *weights)
            if (!w.push_back(x))
                return nullptr;
        return ZELK_ErrorDiffusion(m).engine(in, type, &w);
    };
}

// ---- against the reference --------------------------------------------------------------------

struct KernelCase {
    // Also the index into KERNEL, DEFAULTS and COUNT, so it has to stay within 0 to 2.
    int type;
    std::uint16_t bits;
    std::uint32_t width;
};

class ErrorDiffusion : public testing::TestWithParam<KernelCase> {};

TEST_P(ErrorDiffusion, DefaultAndCallerWeightsMatchTheReference)
{
    const KernelCase& c = GetParam();
    // Seven lines are more than the three that the deepest kernel spans, and they bring each kind
    // of grey line at least twice.
    const std::uint32_t height = 7;
    const std::int64_t max = c.bits == 8 ? 255 : 65535;
    const std::vector<std::uint32_t> samples = grey(c.width, height, c.bits);
    const zelk_test::TestImage image{c.width, height, 1, c.bits,
                                     zelk_test::samples_as_bytes(samples, c.bits)};
    // Caller weights: the defaults (type 1 then divides by 256), and uneven ones summing to 256.
    Weights uneven(COUNT[c.type]);
    // Even indices get one more than the equal part and odd ones one less: 65, 63, 65, 63 for four
    // weights, 22 and 20 in turn for twelve, 29 and 27 for nine.
    for (std::size_t i = 0; i < uneven.size(); ++i)
        uneven[i] = static_cast<unsigned char>(256 / uneven.size() + (i % 2 == 0 ? 1 : -1));
    // Weight 0 takes up what the division lost. The sum is formed before the assignment and so
    // includes the old weight 0: twelve weights sum to 252, which makes it 22 + 4 = 26; nine sum
    // to 253, which makes it 29 + 3 = 32; four already give 256.
    uneven[0] = static_cast<unsigned char>(uneven[0] + 256 - [&] {
        unsigned sum = 0;
        for (unsigned char w : uneven)
            sum += w;
        return sum;
    }());
    struct Run {
        // Null means that no weights are passed; used then names the values the reference has to
        // apply in their place.
        const Weights* given;
        const Weights& used;
        std::int64_t divisor;
        const char* name;
    };
    // For type 1 the first two runs have equal weights and differ in the divisor alone, so the
    // second passes on about 48/256 of each error. For the other types both runs expect the same
    // bytes, which ties the two overloads together.
    const Run runs[] = {{nullptr, DEFAULTS[c.type], c.type == 1 ? 48 : 256, "defaults"},
                        {&DEFAULTS[c.type], DEFAULTS[c.type], 256, "default values given"},
                        {&uneven, uneven, 256, "uneven weights"}};
    for (const Run& run : runs) {
        const auto r = zelk_test::run_pipeline(image, diffusion(c.type, run.given));
        const std::string what = "type " + std::to_string(c.type) + ", " + std::to_string(c.bits) +
                                 " bits, width " + std::to_string(c.width) + ", " + run.name;
        // A run that failed has no bytes worth comparing, so the test stops here and names the
        // site that reported.
        ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << what << ": " << r.function << " " << r.line;
        EXPECT_EQ(r.bytes, reference(samples, c.width, height, c.type, run.used, run.divisor, max))
            << what;
        EXPECT_EQ(r.leaked, 0u) << what;
    }
}

// Gives 3 x 2 x 6 = 36 cases. Widths 1 and 2 are narrower than the wide kernel's reach of 3, 8
// fills its byte exactly, 5 and 13 leave bits over, and 33 is one pixel past four blocks of eight
// or two of sixteen, the block sizes of the split row.
std::vector<KernelCase> kernel_cases()
{
    std::vector<KernelCase> cases;
    for (int type : {0, 1, 2})
        for (std::uint16_t bits : {8, 16})
            for (std::uint32_t width : {1u, 2u, 5u, 8u, 13u, 33u})
                cases.push_back({type, bits, width});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kernels, ErrorDiffusion, testing::ValuesIn(kernel_cases()),
                         [](const testing::TestParamInfo<KernelCase>& info) {
                             // GoogleTest needs a distinct name for each case; type, depth and
                             // width together give one, such as type1_u16_w33.
                             return "type" + std::to_string(info.param.type) + "_u" +
                                    std::to_string(info.param.bits) + "_w" +
                                    std::to_string(info.param.width);
                         });

// ---- hand-worked ------------------------------------------------------------------------------

TEST(ErrorDiffusionCases, ConstantHalfGreyWithTheSmallKernel)
{
    // (0,0): 128 reaches the threshold, error -127, (+1,0) gets -56; (1,0): 72 stays 0 and
    // gives (72 x 112 + 128) >> 8 = 32 to (2,0), which makes 160 and a 1.
    const zelk_test::TestImage image{3, 1, 1, 8, Bytes(3, 128)};
    // The first pixel is the highest bit, so 1, 0, 1 and five unused zeros make 0xA0.
    EXPECT_EQ(zelk_test::run_pipeline(image, diffusion(0, nullptr)).bytes, (Bytes{0xA0}));
}

TEST(ErrorDiffusionCases, ZeroWeightsSendEverythingToTheRestTap)
{
    // Nothing moves along a line; each pixel's 100 lands on (+1, +1).
    const zelk_test::TestImage image{3, 2, 1, 8, Bytes(6, 100)};
    // With all three shares 0 the rest tap keeps the whole error. A sum of 0 is accepted: just
    // sums above 256 are refused.
    const Weights zeros(4, 0);
    const auto r = zelk_test::run_pipeline(image, diffusion(0, &zeros));
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(r.bytes, (Bytes{0x00, 0x60}));
}

TEST(ErrorDiffusionCases, TheLargeKernelsDefaultsDivideByFortyEight)
{
    // 100 stays 0; (+1,0) takes weight 7: (700 + 24) / 48 = 15 with the defaults, which makes
    // 113 + 15 = 128 a 1; the same weights given by the caller pass (700 + 128) >> 8 = 3 on.
    const zelk_test::TestImage image{2, 1, 1, 8, Bytes{100, 113}};
    // The second pixel alone is set, hence 0x40. With divisor 256 it comes to 113 + 3 = 116, below
    // 128, and the byte stays 0.
    EXPECT_EQ(zelk_test::run_pipeline(image, diffusion(1, nullptr)).bytes, (Bytes{0x40}));
    EXPECT_EQ(zelk_test::run_pipeline(image, diffusion(1, &DEFAULTS[1])).bytes, (Bytes{0x00}));
}

TEST(ErrorDiffusionCases, SixteenBitThresholdIsHalfTheRange)
{
    const zelk_test::TestImage image{2, 1, 1, 16, zelk_test::samples_as_bytes({32768, 32767}, 16)};
    // 32768 gives 1 and -32767, of which (32767 x 112 + 128) >> 8 = 14336 is taken from the next:
    // 32767 - 14336 stays 0.
    EXPECT_EQ(zelk_test::run_pipeline(image, diffusion(0, nullptr)).bytes, (Bytes{0x80}));
    // A single pixel receives no error, so this tests the bare comparison one below the threshold
    // (65535 + 1) / 2 = 32768.
    const zelk_test::TestImage below{1, 1, 1, 16, zelk_test::samples_as_bytes({32767}, 16)};
    EXPECT_EQ(zelk_test::run_pipeline(below, diffusion(2, nullptr)).bytes, (Bytes{0x00}));
}

TEST(ErrorDiffusionCases, OutputHeaderIsOneBit)
{
    // 11 pixels x 2 lines x 2 bytes per sample make the 44 input bytes.
    const zelk_test::TestImage image{11, 2, 1, 16, Bytes(44, 0x80)};
    // The header is checked inside the stage, while the engine is at hand and before the pipeline
    // has produced any bytes.
    const auto r = zelk_test::run_pipeline(image, [](ZELK_Manager* m, ZELK_Engine* in) {
        ZELK_Engine* out = ZELK_ErrorDiffusion(m).engine(in, 1);
        EXPECT_EQ(out->header()->bits_per_sample, 1);
        EXPECT_EQ(out->header()->channels, 1);
        EXPECT_EQ(out->header()->width, 11u);
        return out;
    });
    // 11 bits round up to 2 bytes per line, and there are 2 lines.
    EXPECT_EQ(r.bytes.size(), 4u);
}

TEST(ErrorDiffusionCases, OneBitGreyIsTheInputItselfAndUnknownTypesGiveNothing)
{
    const zelk_test::TestImage one_bit{8, 2, 1, 1, Bytes(2, 0x3C)};
    const Weights w = DEFAULTS[0];
    // Type 7 has no kernel and still gets its input back, so the test for 1 bit has to come before
    // the choice by type.
    for (int type : {0, 1, 2, 7}) {
        EXPECT_TRUE(zelk_test::run_pipeline(one_bit, diffusion(type, nullptr)).same_engine);
        EXPECT_TRUE(zelk_test::run_pipeline(one_bit, diffusion(type, &w)).same_engine);
    }
    const zelk_test::TestImage image{8, 2, 1, 8, Bytes(16, 9)};
    // An unknown type gives a null engine without a report. A caller therefore has to look at the
    // pointer, since the status still says SUCCESS.
    for (int type : {-1, 3}) {
        // The cast gives both elements one type; a bare nullptr beside &w would leave the type of
        // the braced list undeduced.
        for (const Weights* given : {static_cast<const Weights*>(nullptr), &w}) {
            const auto r = zelk_test::run_pipeline(image, diffusion(type, given));
            EXPECT_FALSE(r.built) << type;
            EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << "no report for type " << type;
            EXPECT_EQ(r.leaked, 0u);
        }
    }
}

TEST(ErrorDiffusionCases, WeightSumsUpToTwoHundredFiftySix)
{
    Weights full = DEFAULTS[2];  // 256
    const zelk_test::TestImage image{9, 3, 1, 8, Bytes(27, 90)};
    EXPECT_EQ(zelk_test::run_pipeline(image, diffusion(2, &full)).status, ZELK_Status::SUCCESS);
    // Weight 5 is 0 in these defaults, so setting it to 1 raises the sum by exactly one, past the
    // limit.
    full[5] = 1;  // 257
    const auto r = zelk_test::run_pipeline(image, diffusion(2, &full));
    EXPECT_FALSE(r.built);
    EXPECT_EQ(r.status, ZELK_Status::ERROR_ARGUMENT);
    EXPECT_EQ(r.function, "ZELK_ErrorDiffusionType3Engine::initiate()");
    EXPECT_EQ(r.file, "zelk_errordiffusiontype3engine");
    // The third number in the sites of ZELK_ErrorDiffusionKernel3: the refusal comes from the
    // engine's initiate and not from the front end, which had accepted the nine weights.
    EXPECT_EQ(r.line, 210);
    EXPECT_EQ(r.leaked, 0u);
}

// ---- refusals ---------------------------------------------------------------------------------

class ErrorDiffusionRefused : public zelk_test::PipelineTest {
protected:
    ZELK_Engine* image(std::uint16_t bits, std::uint16_t channels = 1,
                       const ZELK_DataType* type = ZELK_DataType::u_integer)
    {
        ZELK_Header h(m());
        zelk_test::set_header(h, 5, 2, channels, bits);
        h.data_type(type);
        return zelk_test::TestGenerate(m()).engine(h);
    }
    ZELK_Vector<unsigned char>* weights(std::size_t count, unsigned char value = 1)
    {
        vectors_.push_back(std::make_unique<ZELK_Vector<unsigned char>>(m()));
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_TRUE(vectors_.back()->push_back(value));
        return vectors_.back().get();
    }
    void TearDown() override
    {
        vectors_.clear();
        PipelineTest::TearDown();
    }

private:
    std::vector<std::unique_ptr<ZELK_Vector<unsigned char>>> vectors_;
};

TEST_F(ErrorDiffusionRefused, NullInputs)
{
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing; the
        // manager and the weights arrive as arguments.
        ZELK_Engine* (*call)(ZELK_Manager*, const ZELK_Vector<unsigned char>*);
        const char* function;
        const char* file;
        int line;
    };
    // ZELK_ErrorDiffusion refuses a null input under its own name, at a different site for each
    // overload. Types 1 and 3 use one site for both overloads; type 2 has 85 and 45, because its
    // overload without weights does its own check.
    const Case cases[] = {{[](ZELK_Manager* mm, const ZELK_Vector<unsigned char>* w) {
                               return ZELK_ErrorDiffusion(mm).engine(nullptr, 0, w);
                           },
                           "ZELK_ErrorDiffusion::engine()", "zelk_errordiffusion", 90},
                          {[](ZELK_Manager* mm, const ZELK_Vector<unsigned char>*) {
                               return ZELK_ErrorDiffusion(mm).engine(nullptr, 0);
                           },
                           "ZELK_ErrorDiffusion::engine()", "zelk_errordiffusion", 48},
                          {[](ZELK_Manager* mm, const ZELK_Vector<unsigned char>* w) {
                               return ZELK_ErrorDiffusionType1(mm).engine(nullptr, w);
                           },
                           "ZELK_ErrorDiffusionType1::engine()", "zelk_errordiffusiontype1", 64},
                          {[](ZELK_Manager* mm, const ZELK_Vector<unsigned char>*) {
                               return ZELK_ErrorDiffusionType1(mm).engine(nullptr);
                           },
                           "ZELK_ErrorDiffusionType1::engine()", "zelk_errordiffusiontype1", 64},
                          {[](ZELK_Manager* mm, const ZELK_Vector<unsigned char>* w) {
                               return ZELK_ErrorDiffusionType2(mm).engine(nullptr, w);
                           },
                           "ZELK_ErrorDiffusionType2::engine()", "zelk_errordiffusiontype2", 85},
                          {[](ZELK_Manager* mm, const ZELK_Vector<unsigned char>*) {
                               return ZELK_ErrorDiffusionType2(mm).engine(nullptr);
                           },
                           "ZELK_ErrorDiffusionType2::engine()", "zelk_errordiffusiontype2", 45},
                          {[](ZELK_Manager* mm, const ZELK_Vector<unsigned char>* w) {
                               return ZELK_ErrorDiffusionType3(mm).engine(nullptr, w);
                           },
                           "ZELK_ErrorDiffusionType3::engine()", "zelk_errordiffusiontype3", 69},
                          {[](ZELK_Manager* mm, const ZELK_Vector<unsigned char>*) {
                               return ZELK_ErrorDiffusionType3(mm).engine(nullptr);
                           },
                           "ZELK_ErrorDiffusionType3::engine()", "zelk_errordiffusiontype3", 69}};
    for (const Case& c : cases) {
        // A manager of its own for each case keeps the report of one case from being taken for
        // that of the next.
        zelk_test::BlockManager local(ledger);
        ZELK_Vector<unsigned char> w(&local);
        // Twelve weights are enough for the largest kernel, so the null input is the one thing
        // left to refuse.
        for (int i = 0; i < 12; ++i)
            ASSERT_TRUE(w.push_back(1));
        EXPECT_EQ(c.call(&local, &w), nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT, c.function, c.file, c.line);
    }
}

TEST_F(ErrorDiffusionRefused, TooFewWeights)
{
    // The second number in each kernel's front end sites, indexed by type like the two arrays
    // below.
    const int lines[] = {70, 91, 75};
    const char* functions[] = {"ZELK_ErrorDiffusionType1::engine()",
                               "ZELK_ErrorDiffusionType2::engine()",
                               "ZELK_ErrorDiffusionType3::engine()"};
    const char* files[] = {"zelk_errordiffusiontype1", "zelk_errordiffusiontype2",
                           "zelk_errordiffusiontype3"};
    for (int type : {0, 1, 2}) {
        // A missing vector and one that is a weight short have to end at the same site.
        for (bool null_vector : {true, false}) {
            zelk_test::BlockManager local(ledger);
            ZELK_Header h(&local);
            zelk_test::set_header(h, 5, 2, 1, 8);
            ZELK_Vector<unsigned char> w(&local);
            // Stops one short of the kernel's count: 3, 11 or 8 weights.
            for (std::size_t i = 0; i + 1 < COUNT[type]; ++i)
                ASSERT_TRUE(w.push_back(1));
            // The call goes through ZELK_ErrorDiffusion but the report names the kernel's front
            // end, so the weights are counted after the choice by type.
            EXPECT_EQ(ZELK_ErrorDiffusion(&local).engine(zelk_test::TestGenerate(&local).engine(h),
                                                         type, null_vector ? nullptr : &w),
                      nullptr);
            expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT, functions[type], files[type],
                          lines[type]);
        }
    }
}

TEST_F(ErrorDiffusionRefused, DepthsOtherThanEightOrSixteenAtTheFrontEnds)
{
    // Called directly, the kernel front ends refuse a 1-bit input like any other depth.
    struct Case {
        int type;
        bool with_weights;
        const char* function;
        const char* file;
        int line;
    };
    // Type 1 is the one kernel with two sites for the depth, 113 through the shared front end and
    // 67 from its own overload without weights.
    const Case cases[] = {
        {0, true, "ZELK_ErrorDiffusionType1::engine()", "zelk_errordiffusiontype1", 92},
        {0, false, "ZELK_ErrorDiffusionType1::engine()", "zelk_errordiffusiontype1", 92},
        {1, true, "ZELK_ErrorDiffusionType2::engine()", "zelk_errordiffusiontype2", 113},
        {1, false, "ZELK_ErrorDiffusionType2::engine()", "zelk_errordiffusiontype2", 67},
        {2, true, "ZELK_ErrorDiffusionType3::engine()", "zelk_errordiffusiontype3", 97},
        {2, false, "ZELK_ErrorDiffusionType3::engine()", "zelk_errordiffusiontype3", 97}};
    for (const Case& c : cases) {
        for (std::uint16_t bits : {1, 32}) {
            zelk_test::BlockManager local(ledger);
            ZELK_Header h(&local);
            zelk_test::set_header(h, 5, 2, 1, bits);
            ZELK_Engine* in = zelk_test::TestGenerate(&local).engine(h);
            ZELK_Vector<unsigned char> w(&local);
            // Enough weights for each of the kernels, so that a count refused with ERROR_ARGUMENT
            // cannot hide the refusal of the depth.
            for (int i = 0; i < 12; ++i)
                ASSERT_TRUE(w.push_back(1));
            ZELK_Engine* out = nullptr;
            if (c.type == 0)
                out = c.with_weights ? ZELK_ErrorDiffusionType1(&local).engine(in, &w)
                                     : ZELK_ErrorDiffusionType1(&local).engine(in);
            else if (c.type == 1)
                out = c.with_weights ? ZELK_ErrorDiffusionType2(&local).engine(in, &w)
                                     : ZELK_ErrorDiffusionType2(&local).engine(in);
            else
                out = c.with_weights ? ZELK_ErrorDiffusionType3(&local).engine(in, &w)
                                     : ZELK_ErrorDiffusionType3(&local).engine(in);
            EXPECT_EQ(out, nullptr);
            expect_report(local.status(), ZELK_Status::ERROR_UNSUPPORTED, c.function, c.file,
                          c.line);
        }
    }
}

TEST_F(ErrorDiffusionRefused, InputsThatAreNotUnsignedGrey)
{
    struct Case {
        std::uint16_t channels;
        const ZELK_DataType* type;
        bool palette;
    };
    // Each case departs from unsigned one-channel grey in one property: three channels, signed
    // samples, or a palette. The depth stays 8, so the front ends let the input through and the
    // refusal is left to the engine.
    for (const Case& c :
         {Case{3, ZELK_DataType::u_integer, false}, Case{1, ZELK_DataType::s_integer, false},
          Case{1, ZELK_DataType::u_integer, true}}) {
        for (int type : {0, 1, 2}) {
            zelk_test::BlockManager local(ledger);
            ZELK_Header h(&local);
            zelk_test::set_header(h, 5, 2, c.channels, 8);
            h.data_type(c.type);
            if (c.palette) {
                ASSERT_TRUE(zelk_test::give_grey_palette(h));
            }
            EXPECT_EQ(
                ZELK_ErrorDiffusion(&local).engine(zelk_test::TestGenerate(&local).engine(h), type),
                nullptr);
            // The site belongs to the engine base class and is the same for the three kernels,
            // unlike the sites for the weights.
            expect_report(local.status(), ZELK_Status::ERROR_UNSUPPORTED,
                          "ZELK_ErrorDiffusionEngine::initiate()", "zelk_errordiffusionengine", 53);
        }
    }
}

TEST_F(ErrorDiffusionRefused, WeightsAboveTwoHundredFiftySixTogether)
{
    const char* functions[] = {"ZELK_ErrorDiffusionType1Engine::initiate()",
                               "ZELK_ErrorDiffusionType2Engine::initiate()",
                               "ZELK_ErrorDiffusionType3Engine::initiate()"};
    const char* files[] = {"zelk_errordiffusiontype1engine", "zelk_errordiffusiontype2engine",
                           "zelk_errordiffusiontype3engine"};
    // The third number in each kernel's engine sites, the one used for the weight sum.
    const int lines[] = {194, 286, 210};
    for (int type : {0, 1, 2}) {
        // Only the kernel's own count is summed: weights after it do not count.
        zelk_test::BlockManager local(ledger);
        ZELK_Header h(&local);
        zelk_test::set_header(h, 5, 2, 1, 16);
        ZELK_Vector<unsigned char> w(&local);
        // Weight 0 is 258 less the count and the others are 1, which makes 257 for each kernel:
        // 254 + 3, 246 + 11 and 249 + 8. For type 0 this also shows that weight 0 counts although
        // no tap uses it, since the other three sum to 3.
        for (std::size_t i = 0; i < COUNT[type]; ++i)
            ASSERT_TRUE(
                w.push_back(i == 0 ? static_cast<unsigned char>(257 - COUNT[type] + 1) : 1));
        ASSERT_TRUE(w.push_back(255));
        EXPECT_EQ(
            ZELK_ErrorDiffusion(&local).engine(zelk_test::TestGenerate(&local).engine(h), type, &w),
            nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT, functions[type], files[type],
                      lines[type]);
    }
}

// ---- memory -----------------------------------------------------------------------------------

TEST(ErrorDiffusionMemory, EveryFailingAllocationEndsTheRunCleanly)
{
    // Four lines bring the ramp, the threshold line, the noise and the ramp again, and nine pixels
    // spill one bit into a second byte of each line.
    const std::vector<std::uint32_t> samples = grey(9, 4, 8);
    const zelk_test::TestImage image{9, 4, 1, 8, zelk_test::samples_as_bytes(samples, 8)};
    for (int type : {0, 1, 2}) {
        // The bytes expected with the defaults; divisor 48 belongs to type 1 alone.
        const Bytes want =
            reference(samples, 9, 4, type, DEFAULTS[type], type == 1 ? 48 : 256, 255);
        EXPECT_GT(
            zelk_test::expect_clean_allocation_failures(image, diffusion(type, nullptr), want), 3u)
            << "type " << type;
        // The stage keeps a pointer to this copy, so it has to outlive the sweep below, which may
        // build the pipeline again and again.
        const Weights w = DEFAULTS[type];
        // Given by the caller, the same values divide by 256 for type 1 too, so its expected bytes
        // are worked out afresh.
        const Bytes given = reference(samples, 9, 4, type, w, 256, 255);
        EXPECT_GT(zelk_test::expect_clean_allocation_failures(image, diffusion(type, &w), given),
                  3u)
            << "type " << type;
    }
}

}  // namespace
