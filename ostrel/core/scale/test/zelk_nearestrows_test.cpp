// Nearest-neighbour tables and copies, and integer-factor replication, against per-pixel
// references and the hand-worked cases of the operators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk_nearestrows.h"
#include "zelk_samplenoise.h"

namespace {

// Index of output sample i by the accumulated centre rule.
std::vector<std::uint32_t> ref_indices(std::uint32_t in, std::uint32_t out)
{
    std::vector<std::uint32_t> v(out);
    const double r = static_cast<double>(in) / static_cast<double>(out);
    // The first centre is half a step in, and the ratio is then added per sample. For 10 to 4 that
    // gives 1.25, 3.75, 6.25, 8.75, truncated to 1, 3, 6, 8. Computing (i + 0.5) x r instead could
    // round differently near whole numbers.
    double p = r / 2.0;
    for (std::uint32_t i = 0; i < out; ++i, p += r)
        v[i] = static_cast<std::uint32_t>(p);
    return v;
}

bool bit_of(const std::vector<unsigned char>& line, std::uint64_t bit)
{
    // Bit 0 is the highest bit of byte 0, so bit 10 is found in byte 1 under the mask 0x20.
    return ((line[bit / 8] >> (7 - bit % 8)) & 1u) != 0;
}

using zelk_test::noise_bytes;

TEST(NearestIndices, HandWorked)
{
    struct Case {
        std::uint32_t in, out;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {10, 4, {1, 3, 6, 8}},
        {2, 5, {0, 0, 1, 1, 1}},
        {4, 10, {0, 0, 1, 1, 1, 2, 2, 2, 3, 3}},  // 2.5 x: trunc((i + 0.5) x 0.4)
        {5, 5, {0, 1, 2, 3, 4}},
        {1, 3, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> table(c.out);
        // A pixel unit of 1 makes the offsets plain indices, so they can be compared with the
        // hand-worked list.
        zelk::nearest_offsets(c.in, c.out, 1, table.data());
        EXPECT_EQ(table, c.expected) << c.in << " -> " << c.out;
        // The stepping object must yield the same sequence as the table, one index at a time. Here
        // next_index is read before step, so it has to look ahead without moving the position.
        zelk::ZELK_NearestPositions positions(c.in, c.out);
        for (std::uint32_t i = 0; i < c.out; ++i, positions.step()) {
            EXPECT_EQ(positions.index(), c.expected[i]) << c.in << " -> " << c.out << " line " << i;
            // The last sample has no successor to compare. For 10 to 4 the next position would be
            // 11.25, beyond the input, and expected[i + 1] would be read out of bounds.
            if (i + 1 < c.out) {
                EXPECT_EQ(positions.next_index(), c.expected[i + 1]) << "line " << i;
            }
        }
    }
}

TEST(NearestIndices, OffsetsAreIndexTimesPixelBytes)
{
    for (std::uint32_t in : {1u, 3u, 17u, 100u})
        for (std::uint32_t out : {1u, 2u, 9u, 64u, 250u})
            for (std::uint32_t unit : {1u, 3u, 6u}) {
                std::vector<std::uint32_t> table(out);
                zelk::nearest_offsets(in, out, unit, table.data());
                const auto ref = ref_indices(in, out);
                for (std::uint32_t i = 0; i < out; ++i) {
                    // Guards the reference itself: rounding errors gathered over up to 250
                    // additions must not carry the last index to the input size.
                    ASSERT_LT(ref[i], in);
                    ASSERT_EQ(table[i], ref[i] * unit)
                        << in << " -> " << out << " unit " << unit << " column " << i;
                }
            }
}

TEST(NearestRows, OneBitMatchesBitByBitCopy)
{
    // The sizes lie on and around byte borders, so full bytes and partly used last bytes both
    // occur on the input and the output side.
    for (std::uint32_t in : {1u, 7u, 8u, 13u, 64u})
        for (std::uint32_t out : {1u, 5u, 8u, 9u, 23u, 100u}) {
            const auto line = noise_bytes((in + 7) / 8, in * 31 + out);
            std::vector<std::uint32_t> table(out);
            zelk::nearest_offsets(in, out, 1, table.data());
            // The 0xAA fill exposes bytes the row function leaves unwritten, and unused tail bits
            // it does not clear. For 5 output pixels the low three bits must come out 0, as they
            // are in want.
            std::vector<unsigned char> got((out + 7) / 8, 0xAA);
            zelk::nearest_row_1bit(line.data(), table.data(), out, got.data());
            std::vector<unsigned char> want((out + 7) / 8, 0);
            const auto ref = ref_indices(in, out);
            for (std::uint32_t j = 0; j < out; ++j)
                if (bit_of(line, ref[j]))
                    want[j / 8] |= static_cast<unsigned char>(0x80u >> (j % 8));
            EXPECT_EQ(got, want) << in << " -> " << out << " pixels";
        }
}

TEST(NearestRows, BytesForEveryPixelSize)
{
    for (std::uint32_t pixel_bytes = 1; pixel_bytes <= 8; ++pixel_bytes)
        for (std::uint32_t in : {1u, 6u, 31u})
            for (std::uint32_t out : {1u, 4u, 15u, 70u}) {
                const auto line = noise_bytes(std::size_t{in} * pixel_bytes, pixel_bytes + in);
                std::vector<std::uint32_t> table(out);
                // The pixel size is already part of these offsets, so the row copy adds nothing
                // but the byte within the pixel.
                zelk::nearest_offsets(in, out, pixel_bytes, table.data());
                std::vector<unsigned char> got(std::size_t{out} * pixel_bytes);
                zelk::nearest_row_bytes(line.data(), table.data(), out, pixel_bytes, got.data());
                const auto ref = ref_indices(in, out);
                std::vector<unsigned char> want;
                // Copies byte by byte from the index times the pixel size, so a row function that
                // moves wider units must still give the same bytes for sizes such as 3, 5 and 7.
                for (std::uint32_t j = 0; j < out; ++j)
                    for (std::uint32_t b = 0; b < pixel_bytes; ++b)
                        want.push_back(line[std::size_t{ref[j]} * pixel_bytes + b]);
                EXPECT_EQ(got, want) << pixel_bytes << "-byte pixels, " << in << " -> " << out;
            }
}

template <class T> class ReplicateWidth : public ::testing::Test {
};
using SampleTypes = ::testing::Types<unsigned char, unsigned short, char, short>;
TYPED_TEST_SUITE(ReplicateWidth, SampleTypes);

TYPED_TEST(ReplicateWidth, EachPixelFactorTimes)
{
    using T = TypeParam;
    for (std::uint32_t channels : {1u, 2u, 3u, 4u, 5u})
        for (std::uint32_t width : {1u, 2u, 9u})
            for (std::uint32_t factor : {1u, 2u, 3u, 7u}) {
                std::vector<T> in(std::size_t{width} * channels);
                // 37 is odd, so the products stay distinct modulo 256 for these at most 45
                // samples. Even after the cast to 8 bits, a sample taken from the wrong place
                // differs from the right one.
                for (std::size_t i = 0; i < in.size(); ++i)
                    in[i] = static_cast<T>(i * 37 + 5);
                std::vector<T> got(in.size() * factor);
                zelk::replicate_width_row(in.data(), width, channels, factor, got.data());
                // Output pixel k comes from input pixel k / factor: with a factor of 3, pixels 6
                // to 8 repeat input pixel 2.
                for (std::uint32_t k = 0; k < width * factor; ++k)
                    for (std::uint32_t c = 0; c < channels; ++c)
                        ASSERT_EQ(got[std::size_t{k} * channels + c],
                                  in[std::size_t{k / factor} * channels + c])
                            << sizeof(T) << "-byte, " << channels << " channels, width " << width
                            << " factor " << factor << " pixel " << k << " channel " << c;
            }
}

TEST(Replicate1Bit, TableEntriesRepeatEachBit)
{
    for (std::uint32_t factor : {1u, 2u, 3u, 5u, 8u, 11u}) {
        std::uint32_t bytes = 0;
        ASSERT_TRUE(zelk::replicate_1bit_table_bytes(factor, bytes));
        // Eight pixels widened by the factor fill exactly that many bytes, and there is one such
        // entry for each of the 256 byte values.
        ASSERT_EQ(bytes, 256u * factor);
        std::vector<unsigned char> table(bytes);
        zelk::build_replicate_1bit_table(factor, table.data());
        for (unsigned v = 0; v < 256; ++v)
            for (std::uint32_t b = 0; b < 8 * factor; ++b) {
                // Bit b of an entry repeats bit b / factor of the value, counted from the top.
                // With a factor of 3, value 0x80 becomes 0xE0, 0x00, 0x00.
                const bool want = ((v >> (7 - b / factor)) & 1u) != 0;
                ASSERT_EQ(bit_of(table, std::uint64_t{v} * 8 * factor + b), want)
                    << "factor " << factor << " value " << v << " bit " << b;
            }
    }
}

TEST(Replicate1Bit, TableSizeRefusedBeyond32Bits)
{
    // Starts at a value no call here should produce, so the first success has to write its result.
    std::uint32_t bytes = 7;
    // The largest factor that fits: 0x00FFFFFF x 256 = 0xFFFFFF00. One more gives 2^32, which no
    // longer fits.
    EXPECT_TRUE(zelk::replicate_1bit_table_bytes(0x00FFFFFFu, bytes));
    EXPECT_EQ(bytes, 0xFFFFFF00u);
    EXPECT_FALSE(zelk::replicate_1bit_table_bytes(0x01000000u, bytes));
    EXPECT_FALSE(zelk::replicate_1bit_table_bytes(0xFFFFFFFFu, bytes));
    // The refused calls must leave the earlier result in place.
    EXPECT_EQ(bytes, 0xFFFFFF00u);
}

TEST(Replicate1Bit, InPlaceWideningMatchesBitByBit)
{
    // With a factor of 1 the input and output are equally long, and the larger factors include odd
    // ones, whose last output byte is often only partly used.
    for (std::uint32_t factor : {1u, 2u, 3u, 4u, 7u, 9u})
        for (std::uint32_t width = 1; width <= 41; ++width) {
            std::vector<unsigned char> table(256 * factor);
            zelk::build_replicate_1bit_table(factor, table.data());
            const std::uint32_t in_bytes = (width + 7) / 8;
            const std::uint32_t out_bytes = (width * factor + 7) / 8;
            auto in = noise_bytes(in_bytes, width * 13 + factor);
            in.back() |= 0x01;  // a set bit past the last pixel must not leak
            // The buffer has the output's size, with the input at its front and 0xEE behind it, so
            // stale bytes after the input would show in the result.
            std::vector<unsigned char> line(out_bytes, 0xEE);
            std::copy(in.begin(), in.end(), line.begin());
            // Input and output overlap. With a factor of 3 the first byte widens over bytes 0 to
            // 2, where input bytes 1 and 2 still lie, so a front-to-back pass would destroy them
            // before use.
            zelk::replicate_1bit_line_in_place(line.data(), width, factor, table.data());
            std::vector<unsigned char> want(out_bytes, 0);
            for (std::uint32_t j = 0; j < width * factor; ++j)
                if (bit_of(in, j / factor))
                    want[j / 8] |= static_cast<unsigned char>(0x80u >> (j % 8));
            EXPECT_EQ(line, want) << "width " << width << " factor " << factor;
        }
}

TEST(Replicate1Bit, TenPixelsByThree)
{
    std::vector<unsigned char> table(256 * 3);
    zelk::build_replicate_1bit_table(3, table.data());
    // 1011001101: 30 output pixels in 4 bytes, the two trailing bits 0.
    std::vector<unsigned char> line = {0xB3, 0x7F, 0, 0};
    // The second input byte, 0x7F, carries the last two pixels, 01, followed by six set bits that
    // do not belong to the image and must not reach the output.
    zelk::replicate_1bit_line_in_place(line.data(), 10, 3, table.data());
    // Tripled, the pixels read 111 000 111 111 000 000 111 111 000 111, which regroup into
    // 11100011 11110000 00111111 and 00011100.
    const std::vector<unsigned char> expected = {0xE3, 0xF0, 0x3F, 0x1C};
    EXPECT_EQ(line, expected);
}

TEST(ReplicateLines, CopiesTheFirstLine)
{
    // The caller supplies the whole block with its first line filled in. The zeros mark where the
    // two copies must land.
    std::vector<unsigned char> block = {1, 2, 3, 0, 0, 0, 0, 0, 0};
    zelk::replicate_lines(block.data(), 3, 3);
    EXPECT_EQ(block, (std::vector<unsigned char>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
}

}  // namespace
