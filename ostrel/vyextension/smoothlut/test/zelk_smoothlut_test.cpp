// The smooth tone curve: the curve pieces against hand-worked values, whole images against a
// reference that relaxes, expands and dithers by the description with its own generator (the
// clock fixed, so the seed is known), the identity and end-point properties, the clock seed,
// every refusal with its code and site, and an allocation-failure sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform_random.h"
#include "zelk_expectreport.h"
#include "zelk_lutdata.h"
#include "zelk_numeric.h"
#include "zelk_pipelinetest.h"
#include "zelk_samplenoise.h"
#include "zelk_smoothlut.h"
#include "zelk_smoothlutcurve.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using namespace zelk;
using zelk_test::expect_report;
using Bytes = std::vector<unsigned char>;

// Shared by the tests in this file: test_clock answers it, so a test sets it before running a
// pipeline and thereby chooses the generator's seed.
std::int64_t clock_seconds = 1000;
std::int64_t test_clock()
{
    return clock_seconds;
}

// Every test runs on a clock it sets; the system clock comes back afterwards.
class SmoothLutClock : public testing::Test {
protected:
    // set_clock hands back the clock it replaces; TearDown reinstalls that one, so later tests do
    // not inherit the fixed time.
    void SetUp() override { previous_ = platform::set_clock(test_clock); }
    void TearDown() override { platform::set_clock(previous_); }

private:
    platform::Clock previous_ = nullptr;
};

// ---- the reference, written from the description ---------------------------------------------

struct Generator {
    // Holds the seed at first. The engine's random numbers are compared with this sequence value
    // by value, so one extra or missing call to next shifts everything after it.
    std::uint32_t state;
    int next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the recurrence relies on. From state 1 the
        // new state is 1103527590, and its bits 16 to 30 give 16838 as the first number.
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

// Relaxes v in place; answers the passes run.
int reference_smooth(double* v)
{
    // The loop has no condition because the exit sits after the pass: at least one pass runs, and
    // the hundredth ends it even if values still move.
    for (int pass = 1;; ++pass) {
        double largest = 0;
        for (int k = 1; k <= 254; ++k) {
            const double old = v[k];
            // Updating in place in ascending order matters: v[k - 1] is already this pass's value
            // while v[k + 1] is the previous one's. The tests compare doubles for equality, so the
            // operations have to stay in this order.
            v[k] = (v[k - 1] + v[k + 1]) * 0.5;
            largest = std::max(largest, std::fabs(old - v[k]));
        }
        if (largest < 0.02 || pass == 100)
            return pass;
    }
}

// Builds one channel's 4096 sub-steps from its 256 table bytes. Entry 16k + i lies i sixteenths of
// the way from v[k] to v[k + 1].
std::vector<unsigned char> reference_steps(const unsigned char* table)
{
    double v[256];
    for (int k = 0; k < 256; ++k)
        v[k] = table[k];
    reference_smooth(v);
    std::vector<unsigned char> steps(4096);
    for (int k = 0; k < 255; ++k)
        for (int i = 0; i < 16; ++i)
            steps[16 * k + i] = static_cast<unsigned char>(
                zelk::round_half_away(v[k] + i * (v[k + 1] - v[k]) * 0.0625));
    // Input 255 has no right neighbour, so its sixteen entries extend the slope from 254 to 255.
    // Only these can leave the byte range, which is why the clamp appears here and not in the loop
    // above.
    for (int i = 0; i < 16; ++i)
        steps[4080 + i] = static_cast<unsigned char>(
            std::clamp(zelk::round_half_away(v[255] + i * (v[255] - v[254]) * 0.0625), 0, 255));
    return steps;
}

Bytes reference(const Bytes& image, std::uint32_t width, std::uint32_t height,
                std::uint16_t channels, const Bytes& table, std::uint32_t seed)
{
    std::vector<std::vector<unsigned char>> steps;
    for (std::size_t c = 0; c < channels; ++c)
        steps.push_back(reference_steps(&table[c * 256]));
    // A single generator serves the whole image. Restarting it per line or per channel would give
    // a different sequence from the engine's.
    Generator g{seed};
    Bytes out(image.size());
    const std::size_t line = std::size_t{width} * channels;
    // The loops run line, channel, pixel although the samples are interleaved, because the n-th
    // random number has to meet the same sample as in the engine. Going pixel by pixel would agree
    // for one channel only.
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t c = 0; c < channels; ++c)
            for (std::size_t x = 0; x < width; ++x) {
                const std::size_t p = y * line + x * channels + c;
                const int d =
                    zelk::round_half_away(g.next() * (1.0 / 32767) * 15 - 8 + 16 * image[p]);
                // Only the lower bound needs care: sample 0 can give an index down to -8, while
                // sample 255 reaches at most 4080 + 7 = 4087.
                out[p] = steps[c][d < 0 ? 0 : d];
            }
    return out;
}

zelk_test::BuildStage smooth_stage(const Bytes& table, std::uint16_t table_channels,
                                   std::uint32_t entries = 256)
{
    // The table bytes are captured by copy, so the stage can outlive the caller's vector. The
    // LutData lives only until this lambda returns, before any line is processed, so an engine
    // that kept a pointer to it would read a dead object.
    return [=](ZELK_Manager* m, ZELK_Engine* in) {
        ZELK_LutData lut(m);
        lut.bits_per_sample = 8;
        lut.channels = table_channels;
        lut.entries = entries;
        lut.value(table.data(), table.size());
        return ZELK_SmoothLUT(m).engine(in, &lut);
    };
}

// A table of a few steps and a jagged stretch: the curve the smoothing is for.
Bytes jagged_table(std::uint32_t seed)
{
    Bytes t(256);
    const Bytes noise = zelk_test::noise_bytes(256, seed);
    // Entries 60 to 119 jump about between 100 and 139, followed by a flat 230 up to 199. From 200
    // on the curve drops by 1 every four entries, from 255 to 242, so the table also has a falling
    // part.
    for (int k = 0; k < 256; ++k)
        t[k] = static_cast<unsigned char>(k < 60    ? 0
                                          : k < 120 ? 100 + noise[k] % 40
                                          : k < 200 ? 230
                                                    : 255 - (k - 200) / 4);
    return t;
}

// ---- the curve pieces -------------------------------------------------------------------------

TEST(SmoothToneCurve, OnePassOfAStepIsWorkedByHand)
{
    // 0 up to 127, 255 from 128: k = 127 becomes (v126 + v128) / 2 = 127.5, then k = 128 becomes
    // (127.5 + 255) / 2 = 191.25, and so on up the line; 100 passes, each changing more than 0.02.
    double v[256];
    for (int k = 0; k < 256; ++k)
        v[k] = k < 128 ? 0 : 255;
    EXPECT_EQ(smooth_tone_curve(v), 100);
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[255], 255.0);
    for (int k = 1; k < 256; ++k)
        EXPECT_LE(v[k - 1], v[k]) << "the ramp rises at " << k;

    // On a straight line the mean of the neighbours equals the value itself, exactly so for these
    // small integers. The first pass finds a largest change of 0 and ends the loop.
    double w[256];
    for (int k = 0; k < 256; ++k)
        w[k] = k;
    EXPECT_EQ(smooth_tone_curve(w), 1) << "a straight line does not change";
}

TEST(SmoothToneCurve, PassesStopBelowTheSmallestChange)
{
    // Lines with small dents settle before 100 passes; the pass that stops is the first whose
    // largest change is below 0.02.
    std::size_t settled = 0;
    // Seeds divisible by 4 take the noise modulo 1, which leaves a plain line that settles in one
    // pass. The others add 0 up to at most 3 to the inner entries; the ends stay at 0 and 255.
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        const Bytes noise = zelk_test::noise_bytes(256, seed);
        double v[256], w[256];
        for (int k = 0; k < 256; ++k)
            v[k] = w[k] = k == 0 || k == 255 ? k : k + noise[k] % (1 + seed % 4);
        const int passes = smooth_tone_curve(v);
        // Equal pass counts check the stopping rule, and the exact comparison below checks the
        // order of the operations; a tolerance would hide a difference in either.
        EXPECT_EQ(passes, reference_smooth(w)) << "seed " << seed;
        for (int k = 0; k < 256; ++k)
            ASSERT_EQ(v[k], w[k]) << "seed " << seed << ", entry " << k;
        settled += passes < 100 ? 1 : 0;
    }
    // 15 of the 60 seeds are plain lines, so more than 30 means that at least 16 dented lines
    // stopped early as well.
    EXPECT_GT(settled, 30u);
}

TEST(SmoothToneCurve, ExpansionInterpolatesAndContinuesTheLastSlope)
{
    double v[256];
    for (int k = 0; k < 256; ++k)
        v[k] = k;
    v[254] = 250;  // the last interval rises by 5 per input value
    v[255] = 255;
    unsigned char steps[4096];
    expand_tone_curve(v, steps);
    EXPECT_EQ(steps[0], 0);
    EXPECT_EQ(steps[7], 0);               // 7 / 16 = 0.4375
    EXPECT_EQ(steps[8], 1);               // 0.5 rounds away from zero
    EXPECT_EQ(steps[16 * 10 + 12], 11);   // 10.75
    EXPECT_EQ(steps[16 * 253 + 8], 252);  // 253 + 0.5 x -3 = 251.5
    EXPECT_EQ(steps[4080], 255);
    EXPECT_EQ(steps[4095], 255) << "255 + 15 x 5 / 16 is clamped";

    // A falling line tests the lower clamp. Its last slope is -1, so the final entry works out at
    // -15 / 16 = -0.9375, which rounds to -1; converted to a byte without the clamp it would
    // become 255.
    for (int k = 0; k < 256; ++k)
        v[k] = 255 - k;
    expand_tone_curve(v, steps);
    EXPECT_EQ(steps[4080], 0);
    EXPECT_EQ(steps[4095], 0) << "0 - 15 / 16 is clamped";
}

TEST(SmoothToneCurve, DitherIndexIsSixteenTimesTheSamplePlusAnOffset)
{
    EXPECT_EQ(dither_index(0, 0), 0u) << "-8 reads entry 0";
    EXPECT_EQ(dither_index(0, 1), 8u);
    EXPECT_EQ(dither_index(32767, 255), 4087u);  // 15 - 8 + 4080
    // 16383 / 32767 x 15 = 7.49977..., - 8 = -0.50022... rounds to -1.
    EXPECT_EQ(dither_index(16383, 10), 159u);
    // 16385 / 32767 x 15 = 7.50068..., - 8 = -0.49931... rounds to 0.
    EXPECT_EQ(dither_index(16385, 10), 160u);
    // The stride of 97 ends at 32689; the extreme 32767 has its own check above. Together with the
    // four samples this covers both ends and the middle of the table.
    for (int r = 0; r <= 32767; r += 97)
        for (int s : {0, 1, 128, 255}) {
            const std::uint32_t i = dither_index(r, static_cast<unsigned char>(s));
            EXPECT_LE(i, 16u * s + 7) << r << " " << s;
            // The 8 is added on the left because 16u * s - 8 would wrap to a huge unsigned number
            // for sample 0.
            EXPECT_GE(i + 8, 16u * s) << r << " " << s;
        }
}

TEST(SmoothToneCurve, DitherIndexStaysInsideTheTable)
{
    // Random numbers beyond 32767 (a generator of a wider range) read the last entry at most.
    EXPECT_EQ(dither_index(32768 * 4, 255), 4095u);
    EXPECT_EQ(dither_index(2147483647, 255), 4095u);
    // Even the largest int gives only about 983070 before the clamp, which still fits an int, so
    // the rounding does not overflow.
    EXPECT_EQ(dither_index(2147483647, 0), 4095u);
    EXPECT_EQ(dither_index(32767 * 2, 254), 4086u);  // 30 - 8 + 4064, still inside
}

// ---- whole images -----------------------------------------------------------------------------

class SmoothLut : public SmoothLutClock, public testing::WithParamInterface<int> {};

// Compares whole outputs byte for byte, which ties together the seed, the order of the random
// numbers and the table each channel uses.
TEST_P(SmoothLut, ImagesMatchTheReference)
{
    const std::uint16_t channels = static_cast<std::uint16_t>(GetParam());
    const std::uint32_t width = 13, height = 5;
    Bytes table;
    for (std::uint16_t c = 0; c < channels; ++c) {
        // Every channel gets a table from a different seed, so reading another channel's sub-steps
        // would show up in the bytes.
        const Bytes t = jagged_table(c + 1);
        table.insert(table.end(), t.begin(), t.end());
    }
    const zelk_test::TestImage image{
        width, height, channels, 8,
        zelk_test::noise_bytes(std::size_t{width} * height * channels, channels)};
    // The last clock value is 2^32 + 1. The seed keeps the low 32 bits, so that run is expected to
    // match a generator started from 1.
    for (std::int64_t seconds :
         {std::int64_t{1000}, std::int64_t{1700000000}, std::int64_t{4294967297}}) {
        clock_seconds = seconds;
        const auto r = zelk_test::run_pipeline(image, smooth_stage(table, channels));
        ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " " << r.line;
        const Bytes want = reference(image.bytes, width, height, channels, table,
                                     static_cast<std::uint32_t>(seconds));
        EXPECT_EQ(r.bytes, want) << channels << " channels, clock " << seconds;
        EXPECT_EQ(r.leaked, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Channels, SmoothLut, testing::Values(1, 2, 3, 4));

// Smoothing leaves the identity alone, and sample s reads sub-steps 16s - 8 to 16s + 7. For s = 10
// these are 152 to 167, with values from 9.5 to 10.4375, all of which round to 10. Hence no seed
// can change the output.
TEST_F(SmoothLutClock, TheIdentityLeavesEverySampleAsItIs)
{
    Bytes identity(256);
    for (int k = 0; k < 256; ++k)
        identity[k] = static_cast<unsigned char>(k);
    // 256 pixels of three equal samples take each channel through every input value once.
    Bytes all(256 * 3);
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<unsigned char>(i / 3);
    const zelk_test::TestImage image{256, 1, 3, 8, all};
    Bytes tables;
    for (int c = 0; c < 3; ++c)
        tables.insert(tables.end(), identity.begin(), identity.end());
    for (std::int64_t seconds : {std::int64_t{1}, std::int64_t{2}, std::int64_t{3}}) {
        clock_seconds = seconds;
        EXPECT_EQ(zelk_test::run_pipeline(image, smooth_stage(tables, 3)).bytes, all);
    }
}

TEST_F(SmoothLutClock, TheEndsOfTheTableStay)
{
    // Flat ends: input 0 reads the sub-steps of the first interval below 8, input 255 those
    // around the last entry and the clamped slope above it; both keep the table's end values
    // whatever the dither, while the middle is relaxed.
    Bytes table = jagged_table(5);
    // The flat stretches of 60 and 56 entries keep the jagged middle away from both ends. What
    // little the smoothing carries that far is lost in the rounding to bytes.
    for (int k = 0; k < 256; ++k)
        if (k < 60 || k >= 200)
            table[k] = k < 60 ? 40 : 255;
    const zelk_test::TestImage image{64, 2, 1, 8, Bytes(128, 0)};
    zelk_test::TestImage top = image;
    top.bytes.assign(128, 255);
    for (std::int64_t seconds : {std::int64_t{11}, std::int64_t{12}}) {
        clock_seconds = seconds;
        EXPECT_EQ(zelk_test::run_pipeline(image, smooth_stage(table, 1)).bytes, Bytes(128, 40));
        EXPECT_EQ(zelk_test::run_pipeline(top, smooth_stage(table, 1)).bytes, Bytes(128, 255));
    }
}

TEST_F(SmoothLutClock, TheClockSeedsEveryRun)
{
    Bytes table(256);
    for (int k = 0; k < 256; ++k)
        table[k] = static_cast<unsigned char>(k < 128 ? 0 : 255);
    // Sample 128 sits right at the step and reads sub-steps 2040 to 2055, from halfway between
    // entries 127 and 128 to just past 128. The relaxed curve is still steep there, so different
    // offsets give different bytes.
    const zelk_test::TestImage image{40, 4, 1, 8, Bytes(160, 128)};
    clock_seconds = 500;
    const Bytes a = zelk_test::run_pipeline(image, smooth_stage(table, 1)).bytes;
    // The second run follows directly on the first, so equality also shows that the generator is
    // seeded anew and does not carry on from where the first run left it.
    const Bytes b = zelk_test::run_pipeline(image, smooth_stage(table, 1)).bytes;
    clock_seconds = 501;
    const Bytes c = zelk_test::run_pipeline(image, smooth_stage(table, 1)).bytes;
    EXPECT_EQ(a, b) << "the same second, the same sequence";
    EXPECT_NE(a, c) << "another second, another dither";
    // Near the step the output is a mix of values, not one.
    EXPECT_NE(std::count(a.begin(), a.end(), a[0]), static_cast<long>(a.size()));
}

// ---- refusals ---------------------------------------------------------------------------------

class SmoothLutRefused : public zelk_test::PipelineTest {};

// The table is null too, yet the report has to come from engine(): the input is checked before the
// table is looked at.
TEST_F(SmoothLutRefused, NullInput)
{
    EXPECT_EQ(ZELK_SmoothLUT(m()).engine(nullptr, nullptr), nullptr);
    expect_report(status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_SmoothLUT::engine()",
                  "zelk_smoothlut", 61);
}

// These headers are refused before the generator is seeded, so the test needs no fixed clock.
TEST_F(SmoothLutRefused, InputsThatAreNotEightBitGrey)
{
    struct Case {
        std::uint16_t bits;
        const ZELK_DataType* type;
        bool palette;
    };
    for (const Case& c :
         {Case{16, ZELK_DataType::u_integer, false}, Case{1, ZELK_DataType::u_integer, false},
          Case{8, ZELK_DataType::s_integer, false}, Case{8, ZELK_DataType::u_integer, true}}) {
        // A manager per case keeps the status of one refusal from passing as the result of the
        // next.
        zelk_test::BlockManager local(ledger);
        ZELK_Header h(&local);
        zelk_test::set_header(h, 4, 2, 1, c.bits);
        h.data_type(c.type);
        if (c.palette) {
            ASSERT_TRUE(zelk_test::give_grey_palette(h));
        }
        ZELK_LutData lut(&local);
        // The table follows the header's type, and its width for 16 bits, so those cases would
        // fail on the header alone. The 1-bit case keeps an 8-bit table; the header is tested
        // first, so that mismatch is not what gets reported.
        lut.bits_per_sample = c.bits == 16 ? 16 : 8;
        lut.channels = 1;
        lut.entries = 256;
        lut.data_type = c.type;
        const Bytes data(static_cast<std::size_t>(lut.data_bytes()), 7);
        ASSERT_TRUE(lut.value(data.data(), data.size()));
        EXPECT_EQ(ZELK_SmoothLUT(&local).engine(zelk_test::TestGenerate(&local).engine(h), &lut),
                  nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_UNSUPPORTED,
                      "ZELK_SmoothLUTEngine::initiate()", "zelk_smoothlutengine", 101);
    }
}

TEST_F(SmoothLutRefused, TablesThatDoNotFitTheImage)
{
    struct Case {
        const char* name;
        std::uint16_t image_channels;
        std::uint16_t bits, channels;
        std::uint32_t entries;
        const ZELK_DataType* type;
        // When false, the row's table is still built but a null pointer is passed in its place.
        bool present;
    };
    // Each row departs from a fitting table in one respect, so every part of the table check is
    // tried by itself.
    const Case cases[] = {
        {"one table for three channels", 3, 8, 1, 256, ZELK_DataType::u_integer, true},
        {"three tables for one channel", 1, 8, 3, 256, ZELK_DataType::u_integer, true},
        {"sixteen-bit entries", 1, 16, 1, 256, ZELK_DataType::u_integer, true},
        {"signed entries", 1, 8, 1, 256, ZELK_DataType::s_integer, true},
        {"255 entries", 1, 8, 1, 255, ZELK_DataType::u_integer, true},
        {"512 entries", 1, 8, 1, 512, ZELK_DataType::u_integer, true},
        {"no table", 1, 8, 1, 256, ZELK_DataType::u_integer, false},
    };
    for (const Case& c : cases) {
        zelk_test::BlockManager local(ledger);
        ZELK_Header h(&local);
        zelk_test::set_header(h, 4, 2, c.image_channels, 8);
        ZELK_LutData lut(&local);
        lut.bits_per_sample = c.bits;
        lut.channels = c.channels;
        lut.entries = c.entries;
        lut.data_type = c.type;
        const Bytes data(static_cast<std::size_t>(lut.data_bytes()), 7);
        // The data always has the size its own fields call for, so the refusal has to come from
        // the comparison with the image header.
        ASSERT_TRUE(lut.value(data.data(), data.size()));
        EXPECT_EQ(ZELK_SmoothLUT(&local).engine(zelk_test::TestGenerate(&local).engine(h),
                                                c.present ? &lut : nullptr),
                  nullptr)
            << c.name;
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT,
                      "ZELK_SmoothLUTEngine::initiate()", "zelk_smoothlutengine", 111);
    }
}

// ---- memory -----------------------------------------------------------------------------------

TEST_F(SmoothLutClock, EveryFailingAllocationEndsTheRunCleanly)
{
    // With the clock held at 77 the expected bytes are known in advance, and they are computed
    // with the same seed.
    clock_seconds = 77;
    Bytes table;
    for (int c = 0; c < 3; ++c) {
        const Bytes t = jagged_table(c + 9);
        table.insert(table.end(), t.begin(), t.end());
    }
    // 6 x 4 pixels of 3 channels make the 72 bytes of noise.
    const zelk_test::TestImage image{6, 4, 3, 8, zelk_test::noise_bytes(72, 3)};
    const Bytes want = reference(image.bytes, 6, 4, 3, table, 77);
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(image, smooth_stage(table, 3), want), 3u);
}

}  // namespace
