// Row kernels of channel reversal and merge against naive per-sample references, for every
// sample type the engines dispatch to, every channel and input count that has its own path and
// widths around the 8-pixel groups of the 1-bit paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "zelk_firstdifference.h"
#include "zelk_mergechannelrow.h"
#include "zelk_reversechannelrow.h"

namespace {

using Bytes = std::vector<unsigned char>;
using zelk_test::first_difference;

// Deterministic bytes that differ from sample to sample and from row to row.
Bytes noise(std::size_t n, std::uint32_t seed)
{
    Bytes out(n);
    std::uint32_t x = seed * 2654435761u + 12345u;
    for (auto& b : out) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 23);
    }
    return out;
}

bool bit(const Bytes& row, std::uint64_t k)
{
    return ((row[k / 8] >> (7 - k % 8)) & 1) != 0;
}

void put_bit(Bytes& row, std::uint64_t k, bool on)
{
    if (on)
        row[k / 8] = static_cast<unsigned char>(row[k / 8] | (0x80 >> (k % 8)));
}

// ---- reversal of whole samples ---------------------------------------------------------------

template <class T> class ReverseChannelRow : public testing::Test {
};
// The sample types of 8 and 16 bits, which the reversal accepts with any data type.
using ReverseTypes = testing::Types<unsigned char, char, unsigned short, short>;
TYPED_TEST_SUITE(ReverseChannelRow, ReverseTypes);

TYPED_TEST(ReverseChannelRow, EveryPixelHasItsChannelsReversed)
{
    constexpr std::size_t S = sizeof(TypeParam);
    for (std::uint16_t channels = 1; channels <= 6; ++channels) {
        for (std::uint32_t width : {0u, 1u, 2u, 5u, 6u, 8u, 10u, 20u, 21u, 31u, 64u, 1001u}) {
            const std::size_t bytes = S * channels * width;
            // One byte of offset so that the rows are not aligned to the sample size, and guard
            // bytes after the row that a vector step writing past its end would change.
            constexpr std::size_t guard = 64;
            const Bytes src = noise(bytes + 1 + guard, channels * 1000 + width);
            Bytes dst(bytes + 1 + guard, 0xEE);
            zelk::reverse_channel_row<TypeParam>(src.data() + 1, dst.data() + 1, width, channels);
            Bytes want(bytes + 1 + guard, 0xEE);
            for (std::size_t p = 0; p < width; ++p) {
                for (std::size_t c = 0; c < channels; ++c) {
                    const std::size_t from = 1 + (p * channels + (channels - 1 - c)) * S;
                    std::memcpy(&want[1 + (p * channels + c) * S], &src[from], S);
                }
            }
            EXPECT_EQ(first_difference(dst, want, S), "")
                << sizeof(TypeParam) * 8 << "-bit samples, " << channels << " channels, width "
                << width;
        }
    }
}

TEST(ReverseChannelRowValues, EightAndSixteenBitPixels)
{
    const unsigned char rgb[] = {10, 20, 30, 1, 2, 3};
    unsigned char out[6] = {};
    zelk::reverse_channel_row<unsigned char>(rgb, out, 2, 3);
    EXPECT_EQ(Bytes(out, out + 6), (Bytes{30, 20, 10, 3, 2, 1}));

    // 16-bit samples keep their two bytes in order.
    const unsigned char wide[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    unsigned char wide_out[6] = {};
    zelk::reverse_channel_row<unsigned short>(wide, wide_out, 1, 3);
    EXPECT_EQ(Bytes(wide_out, wide_out + 6), (Bytes{0x05, 0x06, 0x03, 0x04, 0x01, 0x02}));
}

// ---- reversal of 1-bit pixels ----------------------------------------------------------------

TEST(ReverseChannelRow1bit, EveryChannelCountAndWidth)
{
    for (std::uint16_t channels = 1; channels <= 6; ++channels) {
        for (std::uint32_t width = 1; width <= 41; ++width) {
            const std::uint32_t line = (channels * width + 7) / 8;
            // The bits beyond the last pixel are noise too: they must not reach the output.
            const Bytes src = noise(line, channels * 100 + width);
            Bytes dst(line, 0xA5);
            zelk::reverse_channel_row_1bit(src.data(), dst.data(), width, channels, line);
            Bytes want(line, 0);
            for (std::uint64_t p = 0; p < width; ++p) {
                for (std::uint64_t c = 0; c < channels; ++c)
                    put_bit(want, p * channels + c, bit(src, p * channels + channels - 1 - c));
            }
            EXPECT_EQ(first_difference(dst, want, 1), "")
                << "1-bit, " << channels << " channels, width " << width;
        }
    }
}

TEST(ReverseChannelRow1bitValues, ThreeChannelsOfEightPixels)
{
    // Pixels 100 000 110 011 001 111 010 101 | 110 reverse to
    //        001 000 011 110 100 111 010 101 | 011; the five bits after the ninth pixel are
    // set in the input and cleared in the output.
    const unsigned char src[] = {0x83, 0x33, 0xD5, 0xDF};
    unsigned char out[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    zelk::reverse_channel_row_1bit(src, out, 9, 3, 4);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x21, 0xE9, 0xD5, 0x60}));
}

// ---- merge of whole samples ------------------------------------------------------------------

template <class T> class MergeChannelRow : public testing::Test {
};
using MergeTypes =
    testing::Types<unsigned char, char, unsigned short, short, unsigned int, int, float, double>;
TYPED_TEST_SUITE(MergeChannelRow, MergeTypes);

TYPED_TEST(MergeChannelRow, ChannelsOfEveryInputInInputOrder)
{
    constexpr std::size_t S = sizeof(TypeParam);
    const std::vector<std::vector<std::uint16_t>> shapes = {
        {1, 1}, {1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {2, 1}, {1, 2},
        {3, 1}, {1, 2, 1}, {2, 2, 2},    {1, 1, 1, 1, 2}, {4, 1, 1, 1},       {1, 3}};
    for (const auto& channels : shapes) {
        for (std::uint32_t width : {0u, 1u, 3u, 8u, 17u}) {
            std::vector<Bytes> inputs;
            std::vector<const unsigned char*> lines;
            std::size_t out_bytes = 0;
            for (std::size_t k = 0; k < channels.size(); ++k) {
                inputs.push_back(noise(S * channels[k] * width + 1, 77 * k + width));
                out_bytes += S * channels[k] * width;
            }
            for (const auto& in : inputs)
                lines.push_back(in.data() + 1);
            Bytes out(out_bytes + 1, 0xEE);
            zelk::merge_channel_row<TypeParam>(lines.data(), channels.data(),
                                               static_cast<std::uint32_t>(channels.size()), width,
                                               out.data() + 1);
            Bytes want(out_bytes + 1, 0xEE);
            std::size_t at = 1;
            for (std::size_t p = 0; p < width; ++p) {
                for (std::size_t k = 0; k < channels.size(); ++k) {
                    for (std::size_t c = 0; c < channels[k]; ++c, at += S)
                        std::memcpy(&want[at], lines[k] + (p * channels[k] + c) * S, S);
                }
            }
            std::string shape;
            for (auto c : channels)
                shape += std::to_string(c) + " ";
            EXPECT_EQ(first_difference(out, want, S), "")
                << sizeof(TypeParam) * 8 << "-bit samples, inputs of channels " << shape << "width "
                << width;
        }
    }
}

TEST(MergeChannelRowValues, ThreePlanesGiveInterleavedPixels)
{
    const unsigned char r[] = {1, 2}, g[] = {3, 4}, b[] = {5, 6};
    const unsigned char* lines[] = {r, g, b};
    const std::uint16_t channels[] = {1, 1, 1};
    unsigned char out[6] = {};
    zelk::merge_channel_row<unsigned char>(lines, channels, 3, 2, out);
    EXPECT_EQ(Bytes(out, out + 6), (Bytes{1, 3, 5, 2, 4, 6}));

    // A 2-channel and a 1-channel input: the two of the first come first.
    const unsigned char two[] = {7, 8, 9, 10}, one[] = {11, 12};
    const unsigned char* pair[] = {two, one};
    const std::uint16_t pair_channels[] = {2, 1};
    zelk::merge_channel_row<unsigned char>(pair, pair_channels, 2, 2, out);
    EXPECT_EQ(Bytes(out, out + 6), (Bytes{7, 8, 11, 9, 10, 12}));
}

// ---- merge of 1-bit planes -------------------------------------------------------------------

TEST(MergeChannelRow1bit, EveryInputCountAndWidth)
{
    for (std::uint32_t inputs = 1; inputs <= 6; ++inputs) {
        for (std::uint32_t width = 1; width <= 41; ++width) {
            std::vector<Bytes> planes;
            std::vector<const unsigned char*> lines;
            for (std::uint32_t k = 0; k < inputs; ++k)
                planes.push_back(noise((width + 7) / 8, 31 * k + width * 7 + inputs));
            for (const auto& p : planes)
                lines.push_back(p.data());
            const std::uint32_t line = (inputs * width + 7) / 8;
            Bytes out(line, 0x5A);
            zelk::merge_channel_row_1bit(lines.data(), inputs, width, out.data(), line);
            Bytes want(line, 0);
            for (std::uint64_t p = 0; p < width; ++p) {
                for (std::uint32_t k = 0; k < inputs; ++k)
                    put_bit(want, p * inputs + k, bit(planes[k], p));
            }
            EXPECT_EQ(first_difference(out, want, 1), "")
                << "1-bit, " << inputs << " inputs, width " << width;
        }
    }
}

TEST(MergeChannelRow1bitValues, FourPlanesOfEightPixels)
{
    // Plane k has only pixel k set: output bits 0, 5, 10 and 15 of 32 are set.
    const unsigned char p0[] = {0x80}, p1[] = {0x40}, p2[] = {0x20}, p3[] = {0x10};
    const unsigned char* lines[] = {p0, p1, p2, p3};
    unsigned char out[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    zelk::merge_channel_row_1bit(lines, 4, 8, out, 4);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x84, 0x21, 0x00, 0x00}));
}

}  // namespace
