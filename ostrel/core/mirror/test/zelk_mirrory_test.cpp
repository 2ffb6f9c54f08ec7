// Vertical mirror through the pipeline.
#include <gtest/gtest.h>

#include <vector>

#include "zelk_mirrory.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_Status;
using zelk_test::TestImage;

zelk_test::PipelineResult mirror(const TestImage& image)
{
    return zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_MirrorY(m).engine(in);
    });
}

TEST(MirrorY, LinesComeOutReversed)
{
    const std::uint16_t layouts[][2] = {{1, 1}, {8, 1}, {8, 3}, {16, 1}, {16, 3}};
    for (const auto& layout : layouts) {
        // Bytes per line, rounded up: 11 pixels of 1 bit take (11 + 7) / 8 = 2 bytes, 11 pixels of
        // 3 x 16 bits take (528 + 7) / 8 = 66.
        const std::uint32_t line = (layout[0] * layout[1] * 11u + 7) / 8;
        TestImage image{11, 5, layout[1], layout[0], zelk_test::noise_bytes(line * 5, layout[0])};
        const auto r = mirror(image);
        ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << layout[0] << " x " << layout[1];
        std::vector<unsigned char> want;
        // For n = 0 the wanted bytes run from 4 * line up to 5 * line, the last input line.
        for (std::uint32_t n = 0; n < 5; ++n)
            want.insert(want.end(), image.bytes.begin() + (4 - n) * line,
                        image.bytes.begin() + (5 - n) * line);
        EXPECT_EQ(r.bytes, want) << layout[0] << " x " << layout[1];
        EXPECT_EQ(r.leaked, 0u);
    }
}

TEST(MirrorY, OneLineIsTheInputItself)
{
    TestImage image{4, 1, 1, 8, {1, 2, 3, 4}};
    EXPECT_TRUE(mirror(image).same_engine);
}

TEST(MirrorY, SignedSixteenBitIsRefused)
{
    // 2 pixels x 3 lines x 2 bytes make 12. Three lines get past the one-line shortcut, and 16
    // bits is a width the engine takes, so the signed type alone leads to the refusal.
    TestImage image{2, 3, 1, 16, std::vector<unsigned char>(12, 1)};
    image.data_type = zelk::ZELK_DataType::s_integer;
    const auto r = mirror(image);
    EXPECT_FALSE(r.built);
    EXPECT_EQ(r.status, ZELK_Status::ERROR_UNSUPPORTED);
    EXPECT_EQ(r.function, "ZELK_MirrorYEngine::initiate()");
    EXPECT_EQ(r.file, "zelk_mirroryengine");
    // This is the fixed number that initiate passes to report, so the two must change together.
    EXPECT_EQ(r.line, 72);
    EXPECT_EQ(r.leaked, 0u);
}

}  // namespace
