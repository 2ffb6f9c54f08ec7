// The 1-bit expansion through the pipeline: every target type against a bit-by-bit reference,
// lines that end inside a byte, several channels, the refusals with their reports and an
// allocation-failure sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "zelk_convert1to8xnbits.h"
#include "zelk_expectrefusal.h"
#include "zelk_sampletest.h"
#include "zelk_status.h"

namespace {

using zelk::ZELK_DataType;
using zelk::ZELK_Status;
using zelk_test::TestImage;

// Sample i of a line is bit 7 - i mod 8 of byte i / 8.
template <class T> std::vector<T> reference(const TestImage& image, T clear_value, T set_value)
{
    const std::uint32_t samples = std::uint32_t{image.channels} * image.width;
    // Each line starts on a fresh byte, so the length is rounded up: 13 samples take 2 bytes, and
    // the last 3 bits of the second are never read here.
    const std::uint32_t line = (samples + 7) / 8;
    std::vector<T> out;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t i = 0; i < samples; ++i) {
            const unsigned bit = (image.bytes[y * line + i / 8] >> (7 - i % 8)) & 1u;
            out.push_back(bit != 0 ? set_value : clear_value);
        }
    }
    return out;
}

// Noise fills whole lines, including the unused low bits of a last partial byte. An engine that
// let those bits into its output would differ from reference().
TestImage bilevel(std::uint32_t width, std::uint32_t height, std::uint16_t channels,
                  std::uint32_t seed)
{
    const std::uint32_t line = (std::uint32_t{channels} * width + 7) / 8;
    return TestImage{width, height, channels, 1, zelk_test::noise_bytes(line * height, seed)};
}

zelk_test::PipelineResult expand(const TestImage& image, const ZELK_DataType* type,
                                 std::uint16_t bits, int clear_value, int set_value,
                                 std::size_t fail_at = 0)
{
    // The converter is a temporary that lives just for the engine() call, so the engine it returns
    // has to work without it.
    return zelk_test::run_pipeline(
        image,
        [&](auto* m, auto* input) {
            return zelk::ZELK_Convert1To8xNBits(m).engine(input, type, bits, clear_value,
                                                          set_value);
        },
        fail_at);
}

template <class T> class Convert1To8xNBits : public ::testing::Test {
};
using Targets = ::testing::Types<unsigned char, unsigned short, char, short>;
TYPED_TEST_SUITE(Convert1To8xNBits, Targets);

TYPED_TEST(Convert1To8xNBits, EveryPairOfValuesMatchesTheBits)
{
    using T = TypeParam;
    using L = std::numeric_limits<T>;
    // The pairs cover a plain mask, the full range in both directions, equal values, where the
    // bits must make no difference, and an inverted 1 and 0. For the unsigned types the first two
    // pairs are the same, as their minimum is 0.
    const std::vector<std::pair<T, T>> values{
        {T(0), L::max()}, {L::min(), L::max()}, {L::max(), L::min()}, {T(7), T(7)}, {T(1), T(0)}};
    // Wide lines take the vector row of byte samples for their whole steps of four bytes.
    const TestImage images[] = {bilevel(13, 3, 1, 1),  bilevel(5, 2, 3, 2), bilevel(16, 2, 1, 3),
                                bilevel(1, 4, 1, 4),   bilevel(9, 1, 2, 5), bilevel(301, 3, 1, 6),
                                bilevel(620, 2, 1, 7), bilevel(77, 2, 3, 8)};
    // The sizes reach each way a line can be split. Width 16 has 2 whole bytes and no rest, width
    // 1 has no whole byte and 1 sample, and 5 x 3 channels make 15 samples, 1 byte and 7 left.
    // With AVX2 and byte samples, width 301 has 37 whole bytes: 36 in vector steps, 1 from the
    // table, then 5 samples. 77 x 3 channels give 28 whole bytes, which the vector steps cover
    // exactly, and 7 samples from the table.
    for (const TestImage& image : images) {
        for (const auto& [clear_value, set_value] : values) {
            const auto r = expand(image, zelk_test::data_type_of<T>(), zelk_test::bits_of<T>(),
                                  clear_value, set_value);
            const auto want = reference<T>(image, clear_value, set_value);
            const auto got = zelk_test::samples_of<T>(r.bytes);
            EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " " << r.line;
            // The unary plus in the message promotes the values to int, so that the char types
            // print as numbers and not as characters.
            EXPECT_EQ(zelk_test::first_difference(got, want), -1)
                << zelk_test::type_name<T>() << " " << image.width << " x " << image.height << " x "
                << image.channels << " values " << +clear_value << ", " << +set_value;
            EXPECT_EQ(r.leaked, 0u);
        }
    }
}

TEST(Convert1To8xNBits, HandWorkedBytes)
{
    // 0xA5 is 1010 0101 in binary, read from the left. The pattern is not symmetric, so an
    // expansion that began at the least significant bit would fail.
    const auto r = expand(TestImage{8, 1, 1, 1, {0xA5}}, ZELK_DataType::u_integer, 8, 0, 255);
    EXPECT_EQ(r.bytes, (std::vector<unsigned char>{255, 0, 255, 0, 0, 255, 0, 255}));
    // Twelve samples are 1 whole byte and 4 left over. The second byte, 0x9F, supplies 1001 from
    // its high half; its low half is all ones and must not show up as further samples.
    const auto s =
        expand(TestImage{12, 1, 1, 1, {0x80, 0x9F}}, ZELK_DataType::s_integer, 16, -32768, 32767);
    const short lo = -32768;
    const short hi = 32767;
    EXPECT_EQ(zelk_test::samples_of<short>(s.bytes),
              (std::vector<short>{hi, lo, lo, lo, lo, lo, lo, lo, hi, lo, lo, hi}));
    // Three channels keep their interleaved order and count.
    TestImage rgb{3, 1, 3, 1, {0xE3, 0x80}};
    // Three pixels of three channels are 9 samples, so the last pixel crosses the byte boundary:
    // 0xE3 gives 111 000 11 and the top bit of 0x80 completes it.
    const auto c = expand(rgb, ZELK_DataType::u_integer, 8, 10, 20);
    EXPECT_EQ(c.bytes, (std::vector<unsigned char>{20, 20, 20, 10, 10, 10, 20, 20, 20}));
}

struct Refusal {
    const char* what;
    std::uint16_t src_bits;
    const ZELK_DataType* type;
    std::uint16_t bits;
    int clear_value;
    int set_value;
    // The last four items of each row below fill this nested aggregate in order: status, function,
    // file and number.
    zelk_test::ExpectedReport site;
};

TEST(Convert1To8xNBits, RefusalsReportTheirSite)
{
    const auto* u = ZELK_DataType::u_integer;
    const auto* s = ZELK_DataType::s_integer;
    const char* fe = "ZELK_Convert1To8xNBits::engine()";
    const char* en = "ZELK_Convert1To8xNBitsEngine::initiate()";
    const auto arg = ZELK_Status::ERROR_ARGUMENT;
    // The value cases lie one step outside the range of their type, which pins the bounds exactly.
    // They get past the choice of T and fail in the engine with 194, whereas a pair without a
    // sample type fails earlier, in engine(). The 8-bit source has a valid target, so that its
    // depth alone causes the 183.
    const Refusal cases[] = {
        {"256 into 8 bits", 1, u, 8, 0, 256, arg, en, "zelk_convert1to8xnbitsengine", 194},
        {"-1 into unsigned", 1, u, 16, -1, 0, arg, en, "zelk_convert1to8xnbitsengine", 194},
        {"-129 into char", 1, s, 8, -129, 0, arg, en, "zelk_convert1to8xnbitsengine", 194},
        {"32768 into short", 1, s, 16, 0, 32768, arg, en, "zelk_convert1to8xnbitsengine", 194},
        {"u_integer 32", 1, u, 32, 0, 1, arg, fe, "zelk_convert1to8xnbits", 68},
        {"s_integer 4", 1, s, 4, 0, 1, arg, fe, "zelk_convert1to8xnbits", 78},
        {"floating", 1, ZELK_DataType::floating, 32, 0, 1, arg, fe, "zelk_convert1to8xnbits", 81},
        {"null type", 1, nullptr, 8, 0, 1, arg, fe, "zelk_convert1to8xnbits", 81},
        {"8-bit source", 8, u, 8, 0, 1, ZELK_Status::ERROR_UNSUPPORTED, en,
         "zelk_convert1to8xnbitsengine", 183},
    };
    for (const Refusal& c : cases) {
        // Two lines of 8 samples take 2 x src_bits bytes, which is 2 for the 1-bit source and 16
        // for the 8-bit one.
        TestImage image{8, 2, 1, c.src_bits, std::vector<unsigned char>(2 * c.src_bits, 0x5A)};
        const auto r = expand(image, c.type, c.bits, c.clear_value, c.set_value);
        zelk_test::expect_refused(r, c.site, c.what);
    }
}

TEST(Convert1To8xNBits, PaletteAndNullInputAreRefused)
{
    // Depth, target and values are all acceptable here, so the palette alone leads to the refusal.
    const auto r = zelk_test::run_pipeline(TestImage{8, 1, 1, 1, {0x0F}}, [](auto* m, auto* in) {
        zelk_test::give_palette(in);
        return zelk::ZELK_Convert1To8xNBits(m).engine(in, ZELK_DataType::u_integer, 8, 0, 255);
    });
    // The refusal must come while the engine is being built, before a line is processed.
    EXPECT_FALSE(r.built);
    EXPECT_EQ(r.status, ZELK_Status::ERROR_UNSUPPORTED);
    EXPECT_EQ(r.line, 183);
    EXPECT_EQ(r.leaked, 0u);
    zelk_test::expect_null_refused(
        [](auto* m) {
            return zelk::ZELK_Convert1To8xNBits(m).engine(nullptr, ZELK_DataType::u_integer, 8, 0,
                                                          255);
        },
        "ZELK_Convert1To8xNBits::engine()", "zelk_convert1to8xnbits", 50);
}

TEST(Convert1To8xNBits, AllocationFailuresLeaveNothingBehind)
{
    // Two channels of 11 samples make 22 per line, 2 whole bytes and 6 left over. The value 300
    // needs the 16-bit target, and -5 the signed one.
    const TestImage image = bilevel(11, 3, 2, 7);
    // A sweep that returns 0 fails the test, even if it found nothing else to object to.
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(
                  image,
                  [](auto* m, auto* input) {
                      return zelk::ZELK_Convert1To8xNBits(m).engine(input, ZELK_DataType::s_integer,
                                                                    16, -5, 300);
                  },
                  zelk_test::bytes_of(reference<short>(image, -5, 300))),
              0u);
}

}  // namespace

namespace {

// An output line that leaves 32 bits is refused instead of wrapping into a short block.
TEST(Convert1To8xNBits, OutputLinesBeyondThirtyTwoBitsAreRefused)
{
    // The image carries no bytes, since the refusal comes in set_output(), before any line is
    // read. Its input line has 12884901885 bits, or 1610612736 bytes, which still fits 32 bits;
    // eight times as much does not.
    TestImage image{0xFFFFFFFFu, 1, 3, 1, {}};
    const auto r = expand(image, ZELK_DataType::u_integer, 8, 0, 255);
    // Reported where the target is checked; the 1-bit input line itself fits.
    zelk_test::expect_refused(r, ZELK_Status::ERROR_ARGUMENT,
                              "ZELK_Convert1To8xNBitsEngine::initiate()",
                              "zelk_convert1to8xnbitsengine", 194, "3 x 0xFFFFFFFF bytes");
}

}  // namespace
