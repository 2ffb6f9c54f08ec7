// Grey-to-1-bit threshold through pipelines: every depth against a reference loop at widths
// around the byte boundaries, both modes, the thresholds at the edge of each range, the 1-bit
// pass-through, every refusal with its code and site, and an allocation-failure sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zelk_convertgrayto1bit.h"
#include "zelk_expectreport.h"
#include "zelk_pipelinetest.h"
#include "zelk_samplenoise.h"
#include "zelk_sampletypes.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using namespace zelk;
using zelk_test::expect_report;
using zelk_test::samples_as_bytes;
using Bytes = std::vector<unsigned char>;

// The lambda captures by value because it runs after this function has returned and its parameters
// are gone.
zelk_test::BuildStage threshold_stage(unsigned int t, bool invert)
{
    return [=](ZELK_Manager* m, ZELK_Engine* in) {
        return ZELK_ConvertGrayTo1bit(m).engine(in, t, invert);
    };
}

zelk_test::PipelineResult threshold(const zelk_test::TestImage& image, unsigned int t, bool invert)
{
    return zelk_test::run_pipeline(image, threshold_stage(t, invert));
}

// The packed lines by hand, bit by bit.
Bytes reference(const std::vector<std::uint32_t>& v, std::uint32_t width, std::uint32_t height,
                std::uint32_t t, bool invert)
{
    // A line is rounded up to whole bytes: 9 pixels take 2 bytes, 8 pixels take 1.
    const std::size_t line = (width + 7) / 8;
    // Starting from zero keeps the padding bits after the last pixel at 0 in both modes, because
    // the loop sets bits for real pixels alone.
    Bytes out(line * height, 0);
    // Comparing the result with invert by != acts as an exclusive or. Pixel 10 lands in byte 1
    // under mask 0x20.
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x)
            if ((v[y * width + x] > t) != invert)
                out[y * line + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    return out;
}

struct DepthCase {
    std::uint16_t bits;
    std::uint32_t width;
};

class GrayTo1bit : public testing::TestWithParam<DepthCase> {};

TEST_P(GrayTo1bit, EveryPixelAgainstTheThreshold)
{
    const DepthCase& c = GetParam();
    const std::uint32_t height = 3;
    // The shift is done in 64 bits because 32-bit samples shift by 32, which a 32-bit type cannot
    // do; the result is then 4294967295.
    const std::uint64_t largest = (std::uint64_t{1} << c.bits) - 1;
    std::vector<std::uint32_t> v = zelk_test::noise<std::uint32_t>(c.width * height, c.width);
    for (auto& s : v)
        s = static_cast<std::uint32_t>(s & largest);
    // The edges of the range appear in every image.
    v[0] = 0;
    // Height 3 gives at least three samples even at width 1, so this write does not replace the 0
    // in the first one.
    v[v.size() - 1] = static_cast<std::uint32_t>(largest);
    const zelk_test::TestImage image{c.width, height, 1, c.bits, samples_as_bytes(v, c.bits)};
    // For 8 bits these are 0, 127 and 254. The largest value itself is absent because the engine
    // refuses it, as the threshold_255 case below shows.
    const std::uint32_t thresholds[] = {0, static_cast<std::uint32_t>(largest / 2),
                                        static_cast<std::uint32_t>(largest - 1)};
    for (std::uint32_t t : thresholds) {
        for (bool invert : {false, true}) {
            const auto r = threshold(image, t, invert);
            const std::string what = std::to_string(c.bits) + " bits, width " +
                                     std::to_string(c.width) + ", threshold " + std::to_string(t) +
                                     (invert ? ", inverted" : "");
            // A failed run stops the test here, as comparing its bytes would add nothing; the two
            // checks after it let the loop go on to the other modes.
            ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << what << ": " << r.function;
            EXPECT_EQ(r.bytes, reference(v, c.width, height, t, invert)) << what;
            EXPECT_EQ(r.leaked, 0u) << what;
        }
    }
}

std::vector<DepthCase> depth_cases()
{
    std::vector<DepthCase> cases;
    // Widths 1 and 7 give a lone partial byte, 8 and 16 whole bytes, and 9, 10 and 23 whole bytes
    // followed by a partial one.
    for (std::uint16_t bits : {8, 16, 32})
        for (std::uint32_t width : {1u, 7u, 8u, 9u, 10u, 16u, 23u})
            cases.push_back({bits, width});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Depths, GrayTo1bit, testing::ValuesIn(depth_cases()),
                         [](const testing::TestParamInfo<DepthCase>& info) {
                             // Names such as u16_w9 are unique per case and use letters, digits
                             // and underscores, as GoogleTest requires.
                             return "u" + std::to_string(info.param.bits) + "_w" +
                                    std::to_string(info.param.width);
                         });

TEST(GrayTo1bitCases, HandWorkedBits)
{
    const zelk_test::TestImage image{4, 1, 1, 8, {0, 127, 128, 255}};
    // Four pixels fill the top half of the byte: 0011 followed by four padding zeros is 0x30. A
    // sample equal to the threshold gives 0.
    EXPECT_EQ(threshold(image, 127, false).bytes, (Bytes{0x30}));  // 0 0 1 1
    EXPECT_EQ(threshold(image, 127, true).bytes, (Bytes{0xC0}));   // 1 1 0 0
    EXPECT_EQ(threshold(image, 254, false).bytes, (Bytes{0x10}));  // only 255
    const zelk_test::TestImage zeros{10, 1, 1, 8, Bytes(10, 0)};
    // Ten inverted zeros set ten bits, so the second byte has its top two bits set and its six
    // padding bits stay 0.
    EXPECT_EQ(threshold(zeros, 5, true).bytes, (Bytes{0xFF, 0xC0}));
    const zelk_test::TestImage wide{2, 1, 1, 16, samples_as_bytes({65534, 65535}, 16)};
    // 65534 equals the threshold and gives 0, 65535 gives 1: the bits 01 at the top of the byte
    // are 0x40.
    EXPECT_EQ(threshold(wide, 0xFFFE, false).bytes, (Bytes{0x40}));
}

TEST(GrayTo1bitCases, OutputHeader)
{
    // 12 x 2 samples of 2 bytes make 48 bytes. Each sample reads 0x0303, or 771, so every pixel
    // exceeds the threshold of 2.
    const zelk_test::TestImage image{12, 2, 1, 16, Bytes(48, 3)};
    const auto r = zelk_test::run_pipeline(image, [](ZELK_Manager* m, ZELK_Engine* in) {
        ZELK_Engine* out = ZELK_ConvertGrayTo1bit(m).engine(in, 2, false);
        // The header is read while the pipeline is being built, so the output format must already
        // be set before any line is processed.
        EXPECT_EQ(out->header()->bits_per_sample, 1);
        EXPECT_EQ(out->header()->channels, 1);
        EXPECT_EQ(out->header()->width, 12u);
        EXPECT_EQ(out->header()->data_type(), ZELK_DataType::u_integer);
        return out;
    });
    // Each 12-pixel line ends in 0xF0 and the next starts on a new byte.
    EXPECT_EQ(r.bytes, (Bytes{0xFF, 0xF0, 0xFF, 0xF0}));
}

TEST(GrayTo1bitCases, OneBitInputIsReturnedAsItIs)
{
    // The threshold of 1000 is beyond any 1-bit sample and three channels are refused at 8 bits,
    // yet both pass here: 1-bit input must be returned before those checks.
    for (std::uint16_t channels : {1, 3}) {
        const zelk_test::TestImage image{8, 2, channels, 1, Bytes(2 * channels, 0x5A)};
        const auto r = threshold(image, 1000, false);
        EXPECT_TRUE(r.same_engine) << channels;
        EXPECT_EQ(r.status, ZELK_Status::SUCCESS);
    }
}

// One refused input with the status code and the site it must report. The site is compared
// exactly, so a change to it in the engine has to be repeated in the cases.
struct Refusal {
    const char* name;
    std::uint16_t bits;
    std::uint16_t channels;
    const ZELK_DataType* type;
    unsigned int threshold;
    std::uint32_t code;
    int line;
};

class GrayTo1bitRefused : public testing::TestWithParam<Refusal> {};

TEST_P(GrayTo1bitRefused, WithItsReport)
{
    const Refusal& c = GetParam();
    // The size is computed in bits and divided last, which keeps the 4-bit case right: 4 x 2 x 4 /
    // 8 is 4 bytes.
    zelk_test::TestImage image{4, 2, c.channels, c.bits,
                               Bytes(std::size_t{4} * 2 * c.channels * c.bits / 8, 0)};
    image.data_type = c.type;
    const auto r = threshold(image, c.threshold, false);
    // The refusal must come while the pipeline is built, before any line runs, and must leave no
    // allocation behind.
    EXPECT_FALSE(r.built);
    EXPECT_EQ(r.status, c.code);
    EXPECT_EQ(r.function, "ZELK_ConvertGrayTo1bitEngine::initiate()");
    EXPECT_EQ(r.file, "zelk_convertgrayto1bitengine");
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.leaked, 0u);
}

// The format cases use thresholds that fit their depth, so the format alone can cause the refusal.
// The threshold cases use an accepted format with exactly the largest sample value, one above the
// highest threshold that EveryPixelAgainstTheThreshold runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrayTo1bitRefused,
    testing::Values(
        Refusal{"three_channels", 8, 3, ZELK_DataType::u_integer, 100,
                ZELK_Status::ERROR_UNSUPPORTED, 59},
        Refusal{"signed", 16, 1, ZELK_DataType::s_integer, 100, ZELK_Status::ERROR_UNSUPPORTED, 59},
        Refusal{"floating", 32, 1, ZELK_DataType::floating, 100, ZELK_Status::ERROR_UNSUPPORTED,
                59},
        Refusal{"four_bits", 4, 1, ZELK_DataType::u_integer, 1, ZELK_Status::ERROR_UNSUPPORTED, 59},
        Refusal{"double", 64, 1, ZELK_DataType::floating, 1, ZELK_Status::ERROR_UNSUPPORTED, 59},
        Refusal{"threshold_255", 8, 1, ZELK_DataType::u_integer, 255, ZELK_Status::ERROR_ARGUMENT,
                68},
        Refusal{"threshold_65535", 16, 1, ZELK_DataType::u_integer, 65535,
                ZELK_Status::ERROR_ARGUMENT, 68},
        Refusal{"threshold_max32", 32, 1, ZELK_DataType::u_integer, 0xFFFFFFFFu,
                ZELK_Status::ERROR_ARGUMENT, 68}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

class GrayTo1bitFixture : public zelk_test::PipelineTest {};

TEST_F(GrayTo1bitFixture, NullInputAndPalette)
{
    // A null input is reported by the creator itself, under its own method and file, whereas the
    // palette is refused by the engine.
    EXPECT_EQ(ZELK_ConvertGrayTo1bit(m()).engine(nullptr, 1, false), nullptr);
    expect_report(status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_ConvertGrayTo1bit::engine()",
                  "zelk_convertgrayto1bit", 47);

    // A separate manager keeps the palette's report apart from the one the null input has just
    // left in m().
    zelk_test::BlockManager local(ledger);
    ZELK_Header h(&local);
    zelk_test::set_header(h, 4, 2, 1, 8);
    // Size, channel count and depth are ones the engine takes, so the palette is what gets this
    // header refused.
    ASSERT_TRUE(zelk_test::give_grey_palette(h));
    EXPECT_EQ(
        ZELK_ConvertGrayTo1bit(&local).engine(zelk_test::TestGenerate(&local).engine(h), 1, false),
        nullptr);
    expect_report(local.status(), ZELK_Status::ERROR_UNSUPPORTED,
                  "ZELK_ConvertGrayTo1bitEngine::initiate()", "zelk_convertgrayto1bitengine", 59);
}

TEST(GrayTo1bitMemory, EveryFailingAllocationEndsTheRunCleanly)
{
    std::vector<std::uint32_t> v(13 * 4);
    // 37 is odd, so multiplying by it modulo 256 gives 52 different values, spread on both sides
    // of the threshold of 100.
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<std::uint32_t>(i * 37 % 256);
    // Width 13 gives one whole byte and a partial byte of 5 pixels, so both parts of the row take
    // part in the sweep.
    const zelk_test::TestImage image{13, 4, 1, 8, samples_as_bytes(v, 8)};
    const Bytes want = reference(v, 13, 4, 100, true);
    // The count returned must be above 3, which keeps a sweep that hardly ran from passing.
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(image, threshold_stage(100, true), want),
              3u);
}

}  // namespace
