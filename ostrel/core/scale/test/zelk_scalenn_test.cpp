// Nearest-neighbour and replication scaling through the pipeline: hand-worked cases of the
// operators, a sweep against the centre rule, and the refusals with their reports.
#include <gtest/gtest.h>

#include <vector>

#include "zelk_samplenoise.h"
#include "zelk_scaleheightnn.h"
#include "zelk_scalewidthire.h"
#include "zelk_scalewidthnn.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_Status;
using zelk_test::TestImage;

std::vector<unsigned char> column_image(std::uint32_t height)
{
    std::vector<unsigned char> v(height);
    for (std::uint32_t j = 0; j < height; ++j)
        v[j] = static_cast<unsigned char>(j * 10 + 1);
    return v;
}

// The lambda gets the pipeline's input engine and returns the scaler built on it. The front end is
// a temporary that is gone once engine() returns.
zelk_test::PipelineResult scale_height(const TestImage& image, std::uint32_t height)
{
    return zelk_test::run_pipeline(image, [height](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_ScaleHeightNN(m).engine(in, height);
    });
}

zelk_test::PipelineResult scale_width(const TestImage& image, std::uint32_t width)
{
    return zelk_test::run_pipeline(image, [width](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_ScaleWidthNN(m).engine(in, width);
    });
}

TEST(ScaleNN, HeightShrinkAndEnlargePickTheCentreLines)
{
    TestImage ten{1, 10, 1, 8, column_image(10)};
    // The ratio is 10 / 4 = 2.5 and the first centre 1.25, so the centres 1.25, 3.75, 6.25 and
    // 8.75 truncate to the lines below.
    auto r = scale_height(ten, 4);
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(r.bytes, (std::vector<unsigned char>{11, 31, 61, 81}));  // lines 1, 3, 6, 8
    TestImage two{1, 2, 1, 8, column_image(2)};
    r = scale_height(two, 5);
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(r.bytes, (std::vector<unsigned char>{1, 1, 11, 11, 11}));  // 0, 0, 1, 1, 1
    EXPECT_EQ(r.leaked, 0u);
}

TEST(ScaleNN, SweepAgainstTheCentreRule)
{
    for (std::uint32_t in : {3u, 7u, 10u})
        for (std::uint32_t out : {2u, 4u, 5u, 11u, 16u}) {
            if (out % in == 0)
                continue;
            // Three 16-bit channels make 6 bytes a pixel, the factor used again when the expected
            // bytes are copied.
            TestImage image{in, in, 3, 16, zelk_test::noise_bytes(std::size_t{in} * in * 6, in)};
            const auto r =
                zelk_test::run_pipeline(image, [out](zelk::ZELK_Manager* m, zelk::ZELK_Engine* e) {
                    return zelk::ZELK_ScaleHeightNN(m).engine(
                        zelk::ZELK_ScaleWidthNN(m).engine(e, out), out);
                });
            ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << in << " -> " << out;
            const double ratio = static_cast<double>(in) / out;
            std::vector<unsigned char> want;
            // The first centre lies half a step into the input and each further one a whole step
            // on. For 3 -> 2 the ratio is 1.5, and the centres 0.75 and 2.25 pick 0 and 2.
            double py = ratio / 2;
            for (std::uint32_t y = 0; y < out; ++y, py += ratio) {
                double px = ratio / 2;
                for (std::uint32_t x = 0; x < out; ++x, px += ratio) {
                    // Both positions are truncated before they are combined. Multiplying py by in
                    // first would carry its fraction into the column.
                    const std::size_t at =
                        (static_cast<std::size_t>(py) * in + static_cast<std::size_t>(px)) * 6;
                    want.insert(want.end(), image.bytes.begin() + at, image.bytes.begin() + at + 6);
                }
            }
            EXPECT_EQ(r.bytes, want) << in << " -> " << out;
        }
}

TEST(ScaleNN, MultiplesReplicate)
{
    TestImage image{2, 1, 3, 8, {1, 2, 3, 4, 5, 6}};
    // Whole pixels are repeated, not single samples, so the three channels stay together.
    auto r = scale_width(image, 6);
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(r.bytes,
              (std::vector<unsigned char>{1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6, 4, 5, 6}));
    // A 10-pixel 1-bit line widened by 3: 30 pixels in 4 bytes, the trailing bits 0.
    TestImage bits{10, 1, 1, 1, {0xB3, 0x7F}};
    // The line is 1011001101, and the last six bits of 0x7F are padding. They are ones, so padding
    // that leaked into the output would show in its last byte.
    r = scale_width(bits, 30);
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(r.width, 30u);
    EXPECT_EQ(r.bytes, (std::vector<unsigned char>{0xE3, 0xF0, 0x3F, 0x1C}));
    TestImage lines{2, 2, 1, 8, {1, 2, 3, 4}};
    r = scale_height(lines, 6);
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(r.bytes, (std::vector<unsigned char>{1, 2, 1, 2, 1, 2, 3, 4, 3, 4, 3, 4}));
}

TEST(ScaleNN, OneBitNearestNeighbour)
{
    TestImage bits{16, 1, 1, 1, {0xB3, 0x5A}};
    // The ratio is 3.2 and the centres are 1.6, 4.8, 8.0, 11.2 and 14.4. Pixels count from the top
    // bit of the first byte.
    const auto r = scale_width(bits, 5);  // pixels 1, 4, 8, 11, 14
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(r.bytes, (std::vector<unsigned char>{0x18}));  // 0 0 0 1 1
}

TEST(ScaleNN, Refusals)
{
    struct Case {
        TestImage image;
        std::uint32_t width;
        std::uint32_t code;
        const char* function;
        std::int32_t line;
    };
    TestImage rgb1{8, 2, 3, 1, std::vector<unsigned char>(6, 0)};
    TestImage deep{4, 2, 1, 32, std::vector<unsigned char>(32, 0)};
    TestImage grey{4, 2, 1, 8, std::vector<unsigned char>(8, 0)};
    TestImage mono{8, 2, 1, 1, std::vector<unsigned char>(2, 0)};
    // The target width decides who reports: 8 -> 5 is no multiple and ends in the
    // nearest-neighbour engine, while 4 -> 8 and 8 -> 16 end in the replication classes. Width 0
    // is reported there too. Function and line are compared exactly, so a change to a reported
    // number has to be repeated here.
    const Case cases[] = {
        {rgb1, 5, ZELK_Status::ERROR_UNSUPPORTED, "ZELK_ScaleWidthNNEngine::initiate()", 147},
        {deep, 5, ZELK_Status::ERROR_UNSUPPORTED, "ZELK_ScaleWidthNNEngine::initiate()", 147},
        {deep, 8, ZELK_Status::ERROR_UNSUPPORTED, "ZELK_ScaleWidthIRE8xNBits::engine()", 103},
        {grey, 0, ZELK_Status::ERROR_ARGUMENT, "ZELK_ScaleWidthIRE8xNBitsEngine::initiate()", 206},
        {mono, 0, ZELK_Status::ERROR_ARGUMENT, "ZELK_ScaleWidthIRE1BitEngine::initiate()", 106},
        {rgb1, 16, ZELK_Status::ERROR_UNSUPPORTED, "ZELK_ScaleWidthIRE1BitEngine::initiate()", 112},
    };
    for (const Case& c : cases) {
        const auto r = scale_width(c.image, c.width);
        EXPECT_FALSE(r.built) << c.function;
        EXPECT_EQ(r.status, c.code) << c.function;
        EXPECT_EQ(r.function, c.function);
        EXPECT_EQ(r.line, c.line) << c.function;
        // A refusal in the middle of building must still release whatever was already made.
        EXPECT_EQ(r.leaked, 0u) << c.function;
    }
    const auto h = scale_height(grey, 0);
    EXPECT_EQ(h.function, "ZELK_ScaleHeightIREEngine::initiate()");
    EXPECT_EQ(h.line, 100);
}

TEST(ScaleNN, HugeFactorsAreRefused)
{
    TestImage mono{8, 2, 1, 1, std::vector<unsigned char>(2, 0)};
    const auto r = zelk_test::run_pipeline(mono, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        // The replication front end is called directly and takes a factor, not a width. One source
        // byte of 8 pixels grows to 2^24 bytes, and 256 such entries need 2^32, one more than a
        // 32-bit size can hold.
        return zelk::ZELK_ScaleWidthIRE(m).engine(in, 0x01000000u);  // a 4 GiB table
    });
    EXPECT_EQ(r.status, ZELK_Status::ERROR_ARGUMENT);
    EXPECT_EQ(r.function, "ZELK_ScaleWidthIRE1BitEngine::initiate()");
    EXPECT_EQ(r.leaked, 0u);
}

}  // namespace
