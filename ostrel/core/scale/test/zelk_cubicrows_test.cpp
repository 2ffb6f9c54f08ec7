// Cubic-convolution line work: weights, the column table, the width and height rows and the
// four-line ring, each against a reference computed sample by sample in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "zelk_cubicreference.h"
#include "zelk_cubicring.h"
#include "zelk_cubicrows.h"

namespace {

using zelk_test::first_difference;
using zelk::ZELK_CubicTap;
using zelk::ZELK_Q12;

// One weight set worked by hand: t is the fraction between the two middle samples, a the kernel
// parameter and q the four weights in Q12, where 4096 stands for 1.0.
struct WeightCase {
    double t;
    double a;
    int q[4];
};

TEST(CubicWeights, HandWorkedQ12)
{
    // At t = 0 the second sample passes through unchanged whatever a is. At t = 0.5 and a = -1 the
    // real weights are -0.125, 0.625, 0.625, -0.125, which times 4096 give -512, 2560, 2560, -512.
    // The row for t = 0.75 is the one for 0.25 reversed, since the kernel is symmetric.
    const WeightCase cases[] = {
        {0.0, -1.0, {0, 4096, 0, 0}},           {0.0, -0.75, {0, 4096, 0, 0}},
        {0.5, -1.0, {-512, 2560, 2560, -512}},  {0.5, -0.75, {-384, 2432, 2432, -384}},
        {0.25, -1.0, {-576, 3648, 1216, -192}}, {0.75, -1.0, {-192, 1216, 3648, -576}},
    };
    for (const WeightCase& c : cases) {
        std::int32_t w[4];
        zelk::cubic_weights<ZELK_Q12>(c.t, c.a, w);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(w[k], c.q[k]) << "t " << c.t << " a " << c.a << " weight " << k;
    }
}

TEST(CubicWeights, Q12SumIsExactlyOneAndMatchesReference)
{
    for (double a : {-1.0, -0.75, -0.5, -2.0}) {
        // The range includes t = 1.0, one step more than the passes can ask for, since they take t
        // as a position minus its truncated value.
        for (int i = 0; i <= 1000; ++i) {
            const double t = i / 1000.0;
            std::int32_t q[4];
            double d[4];
            zelk::cubic_weights<ZELK_Q12>(t, a, q);
            zelk::cubic_weights<double>(t, a, d);
            const zelk_test::RefWeights ref = zelk_test::ref_weights(t, a);
            // Four weights rounded one by one could add up to 4095 or 4097. An exact 4096 is what
            // lets a flat area keep its value, which ConstantLineStaysConstant relies on.
            EXPECT_EQ(q[0] + q[1] + q[2] + q[3], 4096) << "t " << t << " a " << a;
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(q[k], ref.q[k]) << "t " << t << " a " << a << " weight " << k;
                // The doubles are compared without a tolerance, so the engine must round exactly
                // as ref_weights does. Merely regrouping the terms of the formula can change a
                // last bit and fail here.
                EXPECT_EQ(d[k], ref.w[k]) << "t " << t << " a " << a << " weight " << k;
            }
        }
    }
}

TEST(CubicTaps, OffsetIsAnIntegerBesideTheWeights)
{
    // 2 -> 4 pixels, 3 channels: x = 1.75, 2.25, 2.75, 3.25, so n = 1, 2, 2, 3.
    ZELK_CubicTap<ZELK_Q12> taps[4];
    zelk::build_cubic_taps<ZELK_Q12>(2, 4, 3, -1.0, taps);
    // A column at position n reads the padded samples n - 1 to n + 2, so its offset is (n - 1) x
    // 3: n = 1, 2, 2, 3 gives 0, 3, 3, 6.
    const std::uint32_t offsets[4] = {0, 3, 3, 6};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(taps[i].offset, offsets[i]) << "column " << i;
    // A wide line: the offset of the last column is (n - 1) x channels, far beyond what a Q12
    // shift of it could hold.
    std::vector<ZELK_CubicTap<ZELK_Q12>> wide(2);
    // The ratio is 300000, so the two columns sit at 150001.5 and 450001.5. The second offset is
    // 450000 x 4000 = 1800000000, which still fits 32 bits.
    zelk::build_cubic_taps<ZELK_Q12>(600000, 2, 4000, -1.0, wide.data());
    EXPECT_EQ(wide[1].offset, (450001u - 1u) * 4000u);
    EXPECT_EQ(wide[1].w[1], 2560);  // t = 0.5
}

TEST(CubicTaps, PaddedLineSizeRefusedBeyond32Bits)
{
    std::uint32_t samples = 0;
    // The padded line has two extra pixels at either end: (10 + 4) x 3 = 42.
    EXPECT_TRUE(zelk::cubic_padded_samples(10, 3, samples));
    EXPECT_EQ(samples, 42u);
    // Here the padding itself overflows, as 0xFFFFFFFC + 4 is 2^32. In the next case the width
    // times the channels already reaches 2^32.
    EXPECT_FALSE(zelk::cubic_padded_samples(0xFFFFFFFCu, 1, samples));
    EXPECT_FALSE(zelk::cubic_padded_samples(0x40000000u, 4, samples));
    // A refusal leaves the output argument as it was, so the 42 of the successful call must
    // survive both.
    EXPECT_EQ(samples, 42u);
}

TEST(CubicStore, Q12Rounding)
{
    // The arguments are the container size in bits, the significant bits, with 0 meaning the full
    // container, and whether samples are unsigned.
    const auto u = zelk::cubic_limits<unsigned char>(8, 0, true);
    EXPECT_EQ((zelk::cubic_store<unsigned char, ZELK_Q12>(-1, u)), 0);
    EXPECT_EQ((zelk::cubic_store<unsigned char, ZELK_Q12>(2047, u)), 0);
    // Exactly half of 4096 rounds up, and one less rounds down.
    EXPECT_EQ((zelk::cubic_store<unsigned char, ZELK_Q12>(2048, u)), 1);
    EXPECT_EQ((zelk::cubic_store<unsigned char, ZELK_Q12>(255 * 4096 + 2048, u)), 255);
    // Adding the rounding half of 2048 to this sum would leave 32 bits, so the top of the range
    // must be clamped without relying on such an addition.
    EXPECT_EQ((zelk::cubic_store<unsigned char, ZELK_Q12>(0x7FFFFFFF, u)), 255);
    // Plain char stands for signed 8-bit samples here, so the negative results below need a
    // platform where char is signed.
    const auto s = zelk::cubic_limits<char>(8, 0, false);
    // Negative halves round away from zero: -2048 becomes -1 while -2047 becomes 0. A plain
    // add-half-and-shift would give 0 for both.
    EXPECT_EQ((zelk::cubic_store<char, ZELK_Q12>(-2048, s)), -1);
    EXPECT_EQ((zelk::cubic_store<char, ZELK_Q12>(-2047, s)), 0);
    EXPECT_EQ((zelk::cubic_store<char, ZELK_Q12>(2048, s)), 1);
    EXPECT_EQ((zelk::cubic_store<char, ZELK_Q12>(-129 * 4096, s)), -128);
    EXPECT_EQ((zelk::cubic_store<char, ZELK_Q12>(128 * 4096, s)), 127);
    EXPECT_EQ((zelk::cubic_store<char, ZELK_Q12>(-2147483647 - 1, s)), -128);
}

TEST(CubicStore, DoubleRounding)
{
    const auto u = zelk::cubic_limits<unsigned short>(16, 0, true);
    EXPECT_EQ((zelk::cubic_store<unsigned short, double>(-0.1, u)), 0);
    // The largest double below 0.5 gives 1, because adding 0.5 to it rounds to 1.0 before
    // truncation. std::round would return 0, so swapping it in changes results.
    EXPECT_EQ((zelk::cubic_store<unsigned short, double>(0.49999999999999994, u)), 1);
    EXPECT_EQ((zelk::cubic_store<unsigned short, double>(65534.5, u)), 65535);
    // Converting a double that is out of the integer's range is undefined in C++, so large values
    // have to be clamped before the conversion.
    EXPECT_EQ((zelk::cubic_store<unsigned short, double>(1e12, u)), 65535);
    const auto s = zelk::cubic_limits<short>(16, 0, false);
    EXPECT_EQ((zelk::cubic_store<short, double>(-0.5, s)), -1);
    EXPECT_EQ((zelk::cubic_store<short, double>(-0.49, s)), 0);
    EXPECT_EQ((zelk::cubic_store<short, double>(2.5, s)), 3);
    EXPECT_EQ((zelk::cubic_store<short, double>(-40000.0, s)), -32768);
    EXPECT_EQ((zelk::cubic_store<short, double>(40000.0, s)), 32767);
}

TEST(CubicLimits, SignificantBitsNarrowTheRange)
{
    // Twelve significant bits in a 16-bit container end at 2^12 - 1 = 4095. The signed range
    // further down is -2^11 to 2^11 - 1.
    const auto u = zelk::cubic_limits<unsigned short>(16, 12, true);
    EXPECT_EQ(u.largest, 4095);
    EXPECT_EQ(u.smallest, 0);
    const auto s = zelk::cubic_limits<short>(16, 12, false);
    EXPECT_EQ(s.largest, 2047);
    EXPECT_EQ(s.smallest, -2048);
    const auto full = zelk::cubic_limits<char>(8, 0, false);
    EXPECT_EQ(full.largest, 127);
    EXPECT_EQ(full.smallest, -128);
}

TEST(CubicWidthRow, HandWorkedTwoToFour)
{
    // Input 0, 100 with a = -1: the columns see 0 0 0 100 (t 0.75), 0 0 100 100 (t 0.25),
    // 0 0 100 100 (t 0.75) and 0 100 100 100 (t 0.25): sums -57600, 102400, 307200, 467200.
    const unsigned char in[2] = {0, 100};
    // Two pixels plus two edge copies on either side: 0 0 0 100 100 100.
    unsigned char padded[6];
    zelk::cubic_pad_line(in, 2, 1, padded);
    ZELK_CubicTap<ZELK_Q12> taps[4];
    zelk::build_cubic_taps<ZELK_Q12>(2, 4, 1, -1.0, taps);
    unsigned char out[4];
    zelk::cubic_width_row<unsigned char, ZELK_Q12>(
        padded, taps, 4, 1, zelk::cubic_limits<unsigned char>(8, 0, true), out);
    // The sums divided by 4096 are -14.06, 25, 75 and 114.06. The first is clamped to 0 and the
    // last rounds to 114.
    const unsigned char expected[4] = {0, 25, 75, 114};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], expected[i]) << "column " << i;
}

template <class Pair> class CubicPasses : public ::testing::Test {
};

// A typed test receives a single type per run, so the sample type and the weight type travel
// together in this pair.
template <class T, class W> struct Pass {
    using Sample = T;
    using Weight = W;
};

using PassTypes = ::testing::Types<Pass<unsigned char, ZELK_Q12>, Pass<unsigned char, double>,
                                   Pass<unsigned short, ZELK_Q12>, Pass<unsigned short, double>,
                                   Pass<char, ZELK_Q12>, Pass<char, double>, Pass<short, ZELK_Q12>,
                                   Pass<short, double>>;
// Q12 also runs on 16-bit samples. With a = -1 the absolute weights add up to about 6144 at most,
// at t = 0.5, and 65535 x 6144 = 402647040 stays within a signed 32-bit sum.
TYPED_TEST_SUITE(CubicPasses, PassTypes);

struct Size {
    std::uint32_t in;
    std::uint32_t out;
};
// The pairs cover single-sample input, equal sizes, growth up to 1 to 333 and reductions such as
// 24 to 5 and 31 to 2, where successive windows of four samples skip input between them.
const Size SIZES[] = {{1, 1},   {1, 6},   {2, 7},   {5, 3},   {24, 5}, {10, 4},  {7, 7},
                      {13, 40}, {40, 13}, {100, 9}, {9, 100}, {31, 2}, {3, 1000}};
const std::uint32_t CHANNELS[] = {1, 2, 3, 4, 5};

// Runs the width pass as a caller has to: size the padded line, build the column table, pad the
// input, then filter. The table's offsets index the padded line, so both must be built from the
// same width and channel count.
template <class T, class W>
std::vector<T> engine_width_line(const std::vector<T>& in, std::uint32_t width,
                                 std::uint32_t channels, std::uint32_t out_width, double a)
{
    std::uint32_t samples = 0;
    // EXPECT is used because a fatal ASSERT cannot appear in a function that returns a value.
    EXPECT_TRUE(zelk::cubic_padded_samples(width, channels, samples));
    std::vector<T> padded(samples);
    std::vector<ZELK_CubicTap<W>> taps(out_width);
    std::vector<T> out(std::size_t{out_width} * channels);
    zelk::build_cubic_taps<W>(width, out_width, channels, a, taps.data());
    zelk::cubic_pad_line(in.data(), width, channels, padded.data());
    zelk::cubic_width_row<T, W>(
        padded.data(), taps.data(), out_width, channels,
        zelk::cubic_limits<T>(8 * sizeof(T), 0, !std::numeric_limits<T>::is_signed), out.data());
    return out;
}

TYPED_TEST(CubicPasses, WidthRowMatchesReference)
{
    using T = typename TypeParam::Sample;
    using W = typename TypeParam::Weight;
    // Selects the reference arithmetic that matches the weight type. Q12 and double may round
    // differently, so each is held to its own reference.
    constexpr bool fixed = std::is_same_v<W, ZELK_Q12>;
    for (const Size& size : SIZES) {
        for (std::uint32_t channels : CHANNELS) {
            for (double a : {-1.0, -0.75}) {
                const auto in = zelk_test::noise<T>(std::size_t{size.in} * channels, size.out);
                const auto got = engine_width_line<T, W>(in, size.in, channels, size.out, a);
                const auto want =
                    zelk_test::ref_width_line<T, fixed>(in, size.in, channels, size.out, a);
                EXPECT_EQ(first_difference(got, want), "")
                    << sizeof(T) << "-byte " << (std::numeric_limits<T>::is_signed ? "s" : "u")
                    << (fixed ? " Q12" : " double") << ", " << size.in << " -> " << size.out
                    << " x " << channels << " channels, a " << a;
            }
        }
    }
}

TYPED_TEST(CubicPasses, ConstantLineStaysConstant)
{
    using T = typename TypeParam::Sample;
    using W = typename TypeParam::Weight;
    // Both ends of the sample range are included because a weight sum off by a little, or a wrong
    // clamp, shows there first. For 255 in Q12 the sum is 255 x 4096, which returns to 255.
    for (const T value :
         {std::numeric_limits<T>::min(), T{0}, T{37}, std::numeric_limits<T>::max()})
        for (const Size& size : SIZES) {
            const std::vector<T> in(std::size_t{size.in} * 3, value);
            const auto got = engine_width_line<T, W>(in, size.in, 3, size.out, -1.0);
            // The unary plus promotes character types to int, so the message shows a number and
            // not a character.
            EXPECT_EQ(first_difference(got, std::vector<T>(got.size(), value)), "")
                << size.in << " -> " << size.out << " value " << +value;
        }
}

// Input lines of an image, served one by one; records the order of reads.
template <class T> class ImageLines : public zelk::ZELK_CubicLineSource {
public:
    // Only a reference to the image is kept, so the vector must outlive this object.
    ImageLines(const std::vector<T>& image, std::uint32_t count, std::uint32_t height)
        : image_(image), count_(count), height_(height)
    {
    }
    // Past the last line it returns false, and neither the buffer nor the counter changes, so
    // lines_read counts successful reads alone.
    bool read_line(unsigned char* into) override
    {
        if (next_ >= height_)
            return false;
        std::memcpy(into, image_.data() + std::size_t{next_} * count_, count_ * sizeof(T));
        ++next_;
        return true;
    }
    std::uint32_t lines_read() const { return next_; }

private:
    const std::vector<T>& image_;
    std::uint32_t count_;
    std::uint32_t height_;
    std::uint32_t next_ = 0;
};

// The height pass as the engine runs it: ring filled once, then advanced per output line.
template <class T, class W>
std::vector<T> ring_height_image(ImageLines<T>& source, std::uint32_t count, std::uint32_t height,
                                 std::uint32_t out_height, double a)
{
    // Room for the ring's four lines as raw bytes. Every line is a whole number of T long and the
    // vector's memory is aligned for basic types, which the cast to T below depends on.
    std::vector<unsigned char> storage(4 * std::size_t{count} * sizeof(T));
    zelk::ZELK_CubicRing ring;
    ring.attach(storage.data(), count * sizeof(T), height);
    std::vector<T> out(std::size_t{out_height} * count);
    const double ratio = static_cast<double>(height) / static_cast<double>(out_height);
    // Positions refer to the padded lines, two ahead of the input: 24 to 5 lines starts at 3.9
    // with a ratio of 4.8.
    double position = zelk::cubic_start_position(ratio);
    const auto limits = zelk::cubic_limits<T>(8 * sizeof(T), 0, !std::numeric_limits<T>::is_signed);
    EXPECT_TRUE(ring.fill(source));
    for (std::uint32_t i = 0; i < out_height; ++i, position += ratio) {
        const auto n = static_cast<std::uint64_t>(position);
        EXPECT_TRUE(ring.advance(n, source)) << "output line " << i;
        // The window for n ends at padded line n + 2, so n + 3 padded lines have been taken. The
        // floor of 4 is what fill alone takes. Edge copies count here, though they are not reads
        // from the source.
        EXPECT_EQ(ring.consumed(), std::max<std::uint64_t>(n + 3, 4)) << "output line " << i;
        zelk::ZELK_CubicRaw<W> w[4];
        zelk::cubic_weights<W>(position - static_cast<double>(n), a, w);
        // The lines are looked up after advance, since that call moves the window; pointers from
        // the previous output line must not be reused.
        const auto line = [&](unsigned k) { return reinterpret_cast<const T*>(ring.line(k)); };
        zelk::cubic_height_row<T, W>(line(0), line(1), line(2), line(3), count, w, limits,
                                     out.data() + std::size_t{i} * count);
    }
    return out;
}

TYPED_TEST(CubicPasses, HeightRingMatchesReference)
{
    using T = typename TypeParam::Sample;
    using W = typename TypeParam::Weight;
    constexpr bool fixed = std::is_same_v<W, ZELK_Q12>;
    for (const Size& size : SIZES) {
        for (std::uint32_t count : {1u, 3u, 8u}) {
            const auto in = zelk_test::noise<T>(std::size_t{size.in} * count, size.out + 7);
            ImageLines<T> source(in, count, size.in);
            const auto got = ring_height_image<T, W>(source, count, size.in, size.out, -1.0);
            const auto want =
                zelk_test::ref_height_image<T, fixed>(in, count, size.in, size.out, -1.0);
            EXPECT_EQ(first_difference(got, want), "")
                << sizeof(T) << "-byte " << (fixed ? "Q12" : "double") << ", " << size.in << " -> "
                << size.out << " lines of " << count << " samples";
            EXPECT_LE(source.lines_read(), size.in);
        }
    }
}

TEST(CubicRing, ShrinkingByMoreThanThreeLinesEndsOnTheRightLines)
{
    // 24 lines of one sample 10 x j scaled to 5 with a = -1.
    std::vector<unsigned char> in(24);
    for (int j = 0; j < 24; ++j)
        in[j] = static_cast<unsigned char>(10 * j);
    // Positions are 3.9, 8.7, 13.5, 18.3 and 23.1. For the first, t = 0.9 weighs 0, 10, 20, 30 by
    // -0.009, 0.109, 0.981, -0.081, which gives 18.28 and so 18. The step of 4.8 exceeds the
    // ring's four lines, so some lines are read and dropped.
    const unsigned char expected[5] = {18, 66, 115, 164, 212};
    ImageLines<unsigned char> q12_lines(in, 1, 24);
    const auto q12 = ring_height_image<unsigned char, ZELK_Q12>(q12_lines, 1, 24, 5, -1.0);
    ImageLines<unsigned char> double_lines(in, 1, 24);
    const auto dbl = ring_height_image<unsigned char, double>(double_lines, 1, 24, 5, -1.0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(q12[i], expected[i]) << "Q12 line " << i;
        EXPECT_EQ(dbl[i], expected[i]) << "double line " << i;
    }
    // Every input line that the last output line needs is read, none past the last.
    EXPECT_EQ(q12_lines.lines_read(), 24u);
}

TEST(CubicRing, ReadsEachLineOnceInOrderAndFillsFromTheTop)
{
    std::vector<unsigned char> in = {1, 2, 3};
    ImageLines<unsigned char> lines(in, 1, 3);
    std::vector<unsigned char> storage(4);
    zelk::ZELK_CubicRing ring;
    ring.attach(storage.data(), 1, 3);
    ASSERT_TRUE(ring.fill(lines));
    EXPECT_EQ(ring.consumed(), 4u);
    EXPECT_EQ(lines.lines_read(), 2u);
    const unsigned char first[4] = {1, 1, 1, 2};
    for (unsigned k = 0; k < 4; ++k)
        EXPECT_EQ(*ring.line(k), first[k]) << "L" << k;
    // n = 4: padded lines 3..6 = input 1, 2, 2, 2; line 2 is read, the rest are copies.
    ASSERT_TRUE(ring.advance(4, lines));
    const unsigned char later[4] = {2, 3, 3, 3};
    for (unsigned k = 0; k < 4; ++k)
        EXPECT_EQ(*ring.line(k), later[k]) << "L" << k;
    EXPECT_EQ(lines.lines_read(), 3u);
    // Far past the end nothing more is read.
    ASSERT_TRUE(ring.advance(40, lines));
    // Position 40 lies outside the seven padded lines, yet advance succeeds and the window holds
    // four copies of the last line.
    for (unsigned k = 0; k < 4; ++k)
        EXPECT_EQ(*ring.line(k), 3) << "L" << k;
    EXPECT_EQ(lines.lines_read(), 3u);
}

TEST(CubicRing, OneLineInputAndEarlyEnd)
{
    std::vector<unsigned char> in = {9};
    ImageLines<unsigned char> lines(in, 1, 1);
    std::vector<unsigned char> storage(4);
    zelk::ZELK_CubicRing ring;
    ring.attach(storage.data(), 1, 1);
    // With a height of 1 the lines below the image must be copies too. A second read would return
    // false and make fill fail.
    ASSERT_TRUE(ring.fill(lines));
    for (unsigned k = 0; k < 4; ++k)
        EXPECT_EQ(*ring.line(k), 9) << "L" << k;
    // A source shorter than its header claims ends the pass.
    ImageLines<unsigned char> short_lines(in, 1, 1);
    zelk::ZELK_CubicRing claims_three;
    // The storage is shared with the first ring, which is no longer used from here on.
    claims_three.attach(storage.data(), 1, 3);
    EXPECT_FALSE(claims_three.fill(short_lines));
}

}  // namespace
