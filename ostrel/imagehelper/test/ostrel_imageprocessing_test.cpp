// ImageProcessing from call to result through the loaded library: caller rows with guard bytes
// before, between and after them, and the result of each call. A call whose chain the library
// cannot finish returns 0 and writes nothing, not even into the destination rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ostrel.h"
#include "ostrel_library.h"
#include "zelk_samplenoise.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr unsigned char GUARD = 0xE7;
constexpr std::size_t FENCE = 64;

std::size_t strideOf(std::uint32_t bpp, std::uint32_t width)
{
    return (std::size_t{bpp} * width + 31) / 32 * 4;
}

// Caller rows inside a fence of guard bytes.
struct FencedRows {
    FencedRows(std::uint32_t w, std::uint32_t h, std::uint32_t bpp)
        : width(w), height(h), bitsPerPixel(bpp), stride(strideOf(bpp, w)),
          memory(2 * FENCE + stride * h, GUARD)
    {
    }
    unsigned char* rows() { return memory.data() + FENCE; }
    bool fenceIntact() const
    {
        for (std::size_t i = 0; i < FENCE; ++i) {
            if (memory[i] != GUARD || memory[memory.size() - 1 - i] != GUARD)
                return false;
        }
        return true;
    }
    bool untouched() const { return memory == Bytes(memory.size(), GUARD); }
    std::uint32_t width, height, bitsPerPixel;
    std::size_t stride;
    Bytes memory;
};

struct Setting {
    const char* name;
    std::int32_t dstBits, dstSamples;
    std::int32_t contrast, brightness, errorDiffusion, rotation, mirror, margin;
};

class ImageProcessingExport : public testing::TestWithParam<Setting> {};

TEST_P(ImageProcessingExport, AChainTheLibraryCannotFinishWritesNothing)
{
    const Setting& s = GetParam();
    ostrel_test::OstrelLibrary library(ostrel_LIBRARY_PATH);
    ASSERT_TRUE(library.loaded()) << library.error();
    FencedRows src(13, 9, 24);
    const Bytes content = zelk_test::noise_bytes(src.stride * src.height, 3);
    std::memcpy(src.rows(), content.data(), content.size());
    const std::uint32_t dstBpp = static_cast<std::uint32_t>(s.dstBits * s.dstSamples);
    FencedRows dst(13, 9, dstBpp);
    ScanImageParams p{};
    p.srcData = src.rows();
    p.srcBitsPerSample = 8;
    p.srcSamplesPerPixel = 3;
    p.srcWidth = 13;
    p.srcHeight = 9;
    p.srcResolution = 300;
    p.dstData = dst.rows();
    p.dstBitsPerSample = s.dstBits;
    p.dstSamplesPerPixel = s.dstSamples;
    p.dstWidth = 13;
    p.dstHeight = 9;
    p.dstResolution = 300;
    p.contrastIndex = s.contrast;
    p.brightnessIndex = s.brightness;
    p.errorDiffusion = s.errorDiffusion;
    p.rotation = s.rotation;
    p.mirror = s.mirror;
    p.marginLeft = s.margin;
    p.sourceBgr = 1;
    EXPECT_EQ(library.imageProcessing(&p), 0) << s.name;
    EXPECT_TRUE(dst.untouched()) << s.name;
    EXPECT_TRUE(src.fenceIntact()) << s.name;
    EXPECT_EQ(Bytes(src.rows(), src.rows() + content.size()), content) << "source rows changed";
}

INSTANTIATE_TEST_SUITE_P(Settings, ImageProcessingExport,
                         testing::Values(Setting{"colour", 8, 3, 0, 0, 0, 0, 0, 0},
                                         Setting{"grey", 8, 1, 0, 0, 0, 0, 0, 0},
                                         Setting{"threshold", 1, 1, 0, 0, 0, 0, 0, 0},
                                         Setting{"diffusion", 1, 1, 2, -1, 1, 0, 0, 0},
                                         Setting{"bright", 8, 3, 3, 4, 0, 0, 0, 0},
                                         Setting{"rotated", 8, 1, 0, 0, 0, 90, 1, 0},
                                         Setting{"erased", 8, 1, 0, 0, 0, 0, 0, 2}),
                         [](const testing::TestParamInfo<Setting>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
