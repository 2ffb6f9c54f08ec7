// The vector threshold rows against the scalar row: every output byte equal for 8- and 16-bit
// samples at every width 1 to 70 and a few long ones, thresholds at both ends and around the
// middle (where the flipped-sign comparison turns), inverted or not, lines at odd offsets and
// samples at 0, the largest value and next to the threshold; each vector row also alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "zelk_cpufeatures.h"
#include "zelk_graythresholdfastrows.h"

namespace {

template <class T> std::vector<std::uint32_t> thresholds()
{
    const std::uint32_t max = std::numeric_limits<T>::max();
    const std::uint32_t half = (max + 1) / 2;
    return {0, 1, half - 1, half, half + 1, max - 2, max - 1};
}

template <class T> void compare_rows()
{
    std::mt19937 random(7);
    const std::uint32_t max = std::numeric_limits<T>::max();
    std::vector<std::uint32_t> widths;
    for (std::uint32_t w = 1; w <= 70; ++w)
        widths.push_back(w);
    widths.insert(widths.end(), {127, 128, 129, 2480});
    for (std::uint32_t threshold : thresholds<T>())
        for (std::uint32_t width : widths)
            for (bool invert : {false, true}) {
                // Samples next to the threshold, at both ends and anywhere, at an odd offset.
                const std::size_t offset = 1 + width % 3;
                std::vector<unsigned char> line(offset + std::size_t{width} * sizeof(T));
                std::uniform_int_distribution<std::uint32_t> pick(0, 5), any(0, max);
                for (std::uint32_t i = 0; i < width; ++i) {
                    const std::uint32_t choices[] = {0,
                                                     max,
                                                     threshold,
                                                     threshold + 1,
                                                     threshold == 0 ? 0 : threshold - 1,
                                                     any(random)};
                    const T v = static_cast<T>(choices[pick(random)]);
                    std::memcpy(&line[offset + i * sizeof(T)], &v, sizeof(T));
                }
                const std::size_t bytes = (width + 7) / 8;
                std::vector<unsigned char> want(bytes + 4, 0xA5), got(bytes + 4, 0xA5);
                zelk::gray_threshold_row<T>(line.data() + offset, want.data(), width, threshold,
                                            invert);
                zelk::gray_threshold_row_fast<T>(line.data() + offset, got.data(), width, threshold,
                                                 invert);
                ASSERT_EQ(got, want) << sizeof(T) * 8 << "-bit, width " << width << ", threshold "
                                     << threshold << ", invert " << invert;
                const std::uint32_t step = sizeof(T) == 1 ? 16 : 8;
                std::vector<unsigned char> alone(bytes + 4, 0xA5);
                const std::uint32_t done = zelk::gray_threshold_row_sse2(
                    line.data() + offset, alone.data(), width, threshold, invert, sizeof(T));
#if defined(__SSE2__)
                EXPECT_EQ(done, width / step * step) << width;
#endif
                for (std::size_t n = 0; n < bytes + 4; ++n)
                    ASSERT_EQ(alone[n], n < done / 8 ? want[n] : 0xA5)
                        << "vector row alone, byte " << n << ", width " << width;
                // The AVX2 row alone: whole vectors of 32 8-bit samples where the processor has
                // AVX2, nothing otherwise.
                std::vector<unsigned char> wide(bytes + 4, 0xA5);
                const std::uint32_t wide_done = zelk::gray_threshold_row_avx2(
                    line.data() + offset, wide.data(), width, threshold, invert, sizeof(T));
#if defined(__SSE2__)
                const bool avx2 = sizeof(T) == 1 && threshold < 0xFFu && zelk::cpu_features().avx2;
                EXPECT_EQ(wide_done, avx2 ? width / 32 * 32 : 0u) << width;
#endif
                for (std::size_t n = 0; n < bytes + 4; ++n)
                    ASSERT_EQ(wide[n], n < wide_done / 8 ? want[n] : 0xA5)
                        << "AVX2 row alone, byte " << n << ", width " << width;
            }
}

TEST(GrayThresholdFastRows, EightBitSamplesGiveTheScalarBytes)
{
    compare_rows<unsigned char>();
}

TEST(GrayThresholdFastRows, SixteenBitSamplesGiveTheScalarBytes)
{
    compare_rows<unsigned short>();
}

}  // namespace
