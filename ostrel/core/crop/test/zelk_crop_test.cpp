// Crop through the pipeline: rectangles at every kind of edge against a reference cut, the
// early returns, and the refusals with their reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "zelk_crop.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_Status;
using zelk_test::TestImage;

// Builds the crop on the pipeline's input engine. The rectangle is captured by value, so the
// callback does not depend on this call's arguments staying alive.
zelk_test::PipelineResult crop(const TestImage& image, std::uint32_t x, std::uint32_t y,
                               std::uint32_t w, std::uint32_t h)
{
    return zelk_test::run_pipeline(image, [=](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_Crop(m).engine(in, x, y, w, h);
    });
}

// Bit 0 is the most significant bit of byte 0; b = 10 reads byte 1 shifted right by 5.
bool bit_at(const std::vector<unsigned char>& v, std::uint64_t b)
{
    return ((v[b / 8] >> (7 - b % 8)) & 1u) != 0;
}

// The rectangle cut by hand, bit by bit, lines padded to whole bytes.
std::vector<unsigned char> ref_crop(const TestImage& im, std::uint32_t x, std::uint32_t y,
                                    std::uint32_t w, std::uint32_t h)
{
    // Working in bits lets one loop serve every depth and channel count, independent of the byte
    // and shift paths under test.
    const std::uint64_t pixel = std::uint64_t{im.bits} * im.channels;
    const std::uint64_t in_line = (pixel * im.width + 7) / 8;
    // Needs x < width and y < height, otherwise the subtractions wrap; the rectangles of the test
    // keep to that.
    w = std::min(w, im.width - x);
    h = std::min(h, im.height - y);
    const std::uint64_t out_line = (pixel * w + 7) / 8;
    std::vector<unsigned char> out(out_line * h, 0);
    for (std::uint32_t j = 0; j < h; ++j)
        for (std::uint64_t b = 0; b < pixel * w; ++b)
            if (bit_at(im.bytes, (y + j) * in_line * 8 + x * pixel + b))
                out[j * out_line + b / 8] |= static_cast<unsigned char>(0x80u >> (b % 8));
    return out;
}

struct Rect {
    std::uint32_t x, y, w, h;
};

// Runs each rectangle with each layout, so 1-bit lines meet both aligned and shifted left edges.
TEST(Crop, RectanglesMatchTheReference)
{
    // For an image of 20 x 7: {7, 4, 13, 3} ends exactly at the right and bottom edges, {12, 6, 9,
    // 9} passes both, {0, 3, 20, 2} keeps the full width so that just lines are cut, and the
    // values 0xFFFFFFFF would wrap an end formed before the cut.
    const Rect rects[] = {{0, 0, 5, 3},  {3, 1, 8, 4},  {8, 0, 100, 100},
                          {1, 2, 1, 1},  {12, 6, 9, 9}, {5, 0, 0xFFFFFFFFu, 0xFFFFFFFFu},
                          {0, 3, 20, 2}, {7, 4, 13, 3}};
    // Bits first, then channels; TestImage takes them the other way round.
    const std::uint16_t layouts[][2] = {{1, 1},  {1, 3},  {8, 1},  {8, 3},
                                        {16, 1}, {16, 3}, {32, 1}, {64, 1}};
    for (const auto& layout : layouts)
        for (const Rect& r : rects) {
            TestImage image{20, 7, layout[1], layout[0], {}};
            // The division comes before the factor 7 because each line is padded on its own: 1 bit
            // x 3 channels gives 8 x 7 = 56 bytes. The seed varies with the origin.
            image.bytes = zelk_test::noise_bytes(
                static_cast<std::size_t>((std::uint64_t{layout[0]} * layout[1] * 20 + 7) / 8 * 7),
                r.x * 31 + r.y);
            if (layout[0] == 64)
                image.data_type = zelk::ZELK_DataType::floating;
            const auto got = crop(image, r.x, r.y, r.w, r.h);
            const std::string where = std::to_string(layout[0]) + " bits x " +
                                      std::to_string(layout[1]) + ", rect " + std::to_string(r.x) +
                                      "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
                                      std::to_string(r.h);
            ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << where << ": " << got.function;
            // Rectangle {12, 6, 9, 9} has to come out as 8 x 1.
            EXPECT_EQ(got.width, std::min(r.w, 20 - r.x)) << where;
            EXPECT_EQ(got.height, std::min(r.h, 7 - r.y)) << where;
            // Bits after the last pixel of a line are not image data (a crop that keeps the whole
            // width passes them through); compare the pixels.
            auto bytes = got.bytes;
            const std::uint64_t used = std::uint64_t{layout[0]} * layout[1] * got.width;
            const std::size_t line = static_cast<std::size_t>((used + 7) / 8);
            // Starts at the last byte of the first line and steps line by line. For 5 pixels of 3
            // channels, used is 15, a line has 2 bytes and the mask is 0xFE.
            if (used % 8 != 0)
                for (std::size_t at = line - 1; at < bytes.size(); at += line)
                    bytes[at] &= static_cast<unsigned char>(0xFF << (8 - used % 8));
            EXPECT_EQ(bytes, ref_crop(image, r.x, r.y, r.w, r.h)) << where;
            EXPECT_EQ(got.leaked, 0u) << where;
        }
}

// The output line is one byte, yet its low three bits come from the second input byte: 0xB3 << 3
// gives 0x98 and 0x5A >> 5 adds 2, which makes 0x9A.
TEST(Crop, MisalignedOneBitLineUsesTheInputWidth)
{
    TestImage image{16, 1, 1, 1, {0xB3, 0x5A}};
    const auto r = crop(image, 3, 0, 8, 1);
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(r.bytes, (std::vector<unsigned char>{0x9A}));
}

// Height 100 is cut to 3, so the rectangle still covers the image and the input engine itself
// comes back.
TEST(Crop, WholeImageReturnsTheInput)
{
    TestImage image{4, 3, 1, 8, zelk_test::noise_bytes(12, 1)};
    const auto r = crop(image, 0, 0, 4, 100);
    EXPECT_TRUE(r.same_engine);
    EXPECT_EQ(r.bytes, image.bytes);
}

TEST(Crop, Refusals)
{
    struct Case {
        Rect rect;
        const char* function;
        std::int32_t line;
    };
    // Each rectangle breaks a single side of the 4 x 3 image, so the report shows which pass
    // refused it: x equal to the width, width 0, y equal to the height, height 0.
    const Case cases[] = {
        {{4, 0, 1, 1}, "ZELK_CropWidthEngine::initiate()", 56},
        {{1, 0, 0, 1}, "ZELK_CropWidthEngine::initiate()", 56},
        {{0, 3, 1, 1}, "ZELK_CropHeightEngine::initiate()", 112},
        {{0, 1, 1, 0}, "ZELK_CropHeightEngine::initiate()", 112},
    };
    TestImage image{4, 3, 1, 8, zelk_test::noise_bytes(12, 1)};
    for (const Case& c : cases) {
        const auto r = crop(image, c.rect.x, c.rect.y, c.rect.w, c.rect.h);
        EXPECT_FALSE(r.built) << c.function;
        EXPECT_EQ(r.status, ZELK_Status::ERROR_ARGUMENT) << c.function;
        EXPECT_EQ(r.function, c.function);
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.leaked, 0u);
    }
    // Leaves the engine it is given unused and passes null, which ZELK_Crop itself has to report.
    const auto null_input =
        zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
            return zelk::ZELK_Crop(m).engine(nullptr, 0, 0, 1, 1);
        });
    EXPECT_EQ(null_input.function, "ZELK_Crop::engine()");
    EXPECT_EQ(null_input.line, 50);
    TestImage deep{4, 3, 1, 32, zelk_test::noise_bytes(48, 1)};
    deep.data_type = zelk::ZELK_DataType::unknown;
    // Columns 0 to 3 are the full width, so the unknown data type is met by the line pass.
    const auto unsupported = crop(deep, 0, 1, 4, 1);
    EXPECT_EQ(unsupported.status, ZELK_Status::ERROR_UNSUPPORTED);
    EXPECT_EQ(unsupported.function, "ZELK_CropHeightEngine::initiate()");
    EXPECT_EQ(unsupported.line, 106);
}

}  // namespace
