// Streams that Decode refuses: header failures write nothing, a stream cut at any byte fails
// with the rows before the cut intact, and random or mutated streams never read or write outside
// the caller's buffers (the stream ends at an inaccessible page, dst is followed by guards).
#include <gtest/gtest.h>

#include "mash_decode_check.h"
#include "mash_decoder.h"
#include "mash_encoder.h"
#include "mash_reference_decoder.h"
#include "ostrel.h"

namespace {

using ostrel_test::decodeGuarded;
using ostrel_test::MASH_FILL;

struct HeaderCase {
    const char* name;
    std::vector<uint8_t> stream;
};

std::vector<uint8_t> header(uint32_t width, uint32_t height, uint16_t bits, uint16_t flags = 0)
{
    std::vector<uint8_t> h = ostrel_test::mashHeader(width, height, bits, flags);
    // A block that decodes at either depth: raw pixels (type code 0001).
    h.push_back(0x1F);
    h.resize(h.size() + 32 * 4 + 1, 0x3C);
    return h;
}

std::vector<HeaderCase> headerCases()
{
    std::vector<HeaderCase> cases;
    const std::vector<uint8_t> good = header(4, 2, 8);
    cases.push_back({"Empty", {}});
    cases.push_back({"ThirtyOneBytes", std::vector<uint8_t>(good.begin(), good.begin() + 31)});
    std::vector<uint8_t> magic = good;
    magic[3] = 'H';
    cases.push_back({"BadMagic", magic});
    for (uint16_t bits : {0, 1, 7, 9, 12, 15, 17, 23, 25, 31, 33, 48, 64, 0x0800, 0xFFFF})
        cases.push_back({"Bits", header(4, 2, bits)});
    cases.push_back({"Bits16", header(4, 2, 16)});
    cases.push_back({"Bits32", header(4, 2, 32)});
    cases.push_back({"WidthZero", header(0, 2, 8)});
    cases.push_back({"HeightZero", header(4, 0, 24)});
    // height x row bytes must fit 32 bits.
    cases.push_back({"OutputOf4GiB", header(0x80000000u, 2, 8)});
    cases.push_back({"RowOver32Bits", header(0x55555556u, 1, 24)});
    cases.push_back({"HugeBoth", header(0xFFFFFFFFu, 0xFFFFFFFFu, 24)});
    cases.push_back({"JustOver", header(0x10001u, 0x10000u, 8)});
    // A flagged plane with a reference plane the pixels do not have.
    cases.push_back({"ReferencePlane3", header(4, 2, 24, 0x3800)});
    cases.push_back({"ReferencePlane15", header(4, 2, 24, 0xF200)});
    return cases;
}

class MashHeaderFailure : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(MashHeaderFailure, FailsWithoutWritingAnything)
{
    const HeaderCase& c = GetParam();
    const auto decoded = decodeGuarded(c.stream, 4 * 2 * 3);
    EXPECT_EQ(decoded.result, OSTREL_E_FAIL);
    EXPECT_EQ(decoded.out, std::vector<uint8_t>(4 * 2 * 3, MASH_FILL));
    EXPECT_TRUE(decoded.guardIntact);
}

INSTANTIATE_TEST_SUITE_P(Header, MashHeaderFailure, ::testing::ValuesIn(headerCases()),
                         [](const auto& info) {
                             return std::string(info.param.name) + std::to_string(info.index);
                         });

TEST(MashHeader, AcceptsWhatTheFailuresRefuse)
{
    // The same streams with the one field set right decode: the failures above are the fields'.
    for (const auto& [stream, bytes] :
         std::vector<std::pair<std::vector<uint8_t>, size_t>>{{header(4, 2, 8), 8},
                                                              {header(4, 1, 24), 12},
                                                              {header(4, 1, 24, 0x2800), 12},
                                                              {header(4, 1, 24, 0x3100), 12},
                                                              {header(4, 1, 24, 0xF000), 12},
                                                              {header(4, 1, 8, 0xF800), 4}}) {
        const auto decoded = decodeGuarded(stream, bytes);
        EXPECT_EQ(decoded.result, OSTREL_S_OK);
        EXPECT_EQ(decoded.out[0], 0xF3) << "raw pixels start 4 bits into the bytes 0x1F 0x3C";
    }
}

TEST(MashHeader, NullPointersFail)
{
    const std::vector<uint8_t> stream = header(4, 1, 8);
    uint8_t dst[4] = {1, 2, 3, 4};
    EXPECT_EQ(ostrel::mashDecode(nullptr, dst, 0), OSTREL_E_FAIL);
    EXPECT_EQ(ostrel::mashDecode(nullptr, dst, 100), OSTREL_E_FAIL);
    EXPECT_EQ(ostrel::mashDecode(stream.data(), nullptr, static_cast<uint32_t>(stream.size())),
              OSTREL_E_FAIL);
    EXPECT_EQ(dst[0], 1);
}

// Cuts a stream at every byte offset: the decode fails, every row whose codes end before the cut
// is in dst, every row after the failing one is untouched and nothing is written after dst.
void expectCleanTruncation(const ostrel_test::MashImage& image,
                           const ostrel_test::MashEncodeOptions& options)
{
    const ostrel_test::MashStream stream = ostrel_test::mashEncode(image, options);
    const size_t rowBytes = image.rowBytes();
    for (size_t cut = 0; cut < stream.bytes.size(); ++cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut) + " of " +
                     std::to_string(stream.bytes.size()));
        const auto decoded =
            decodeGuarded(stream.bytes, image.pixels.size(), static_cast<uint32_t>(cut));
        ASSERT_EQ(decoded.result, OSTREL_E_FAIL);
        ASSERT_TRUE(decoded.guardIntact);
        ASSERT_EQ(ostrel_test::mashCompareWithReference(stream.bytes, static_cast<uint32_t>(cut))
                      .difference,
                  "");
        size_t whole = 0;
        while (cut >= 32 && whole < image.height && stream.rowEndBits[whole] <= cut * 8)
            ++whole;
        ASSERT_LT(whole, image.height);
        for (size_t i = 0; i < image.pixels.size(); ++i) {
            const size_t row = i / rowBytes;
            if (row < whole)
                ASSERT_EQ(decoded.out[i], image.pixels[i]) << "row " << row << " byte " << i;
            else if (row > whole)
                ASSERT_EQ(decoded.out[i], MASH_FILL) << "row " << row << " byte " << i;
            else
                ASSERT_TRUE(decoded.out[i] == image.pixels[i] || decoded.out[i] == MASH_FILL);
        }
    }
    const auto whole = decodeGuarded(stream.bytes, image.pixels.size());
    EXPECT_EQ(whole.result, OSTREL_S_OK);
    EXPECT_EQ(whole.out, image.pixels);
}

TEST(MashTruncation, PageAt8Bits)
{
    expectCleanTruncation(ostrel_test::mashTestPage(70, 40, 1), {});
}

TEST(MashTruncation, PageAt24BitsWithPlaneFlags)
{
    ostrel_test::MashEncodeOptions options;
    options.flags = 0x1A00;
    expectCleanTruncation(ostrel_test::mashTestPage(40, 24, 3), options);
}

TEST(MashTruncation, EscapesRawBlocksAndCopies)
{
    ostrel_test::MashImage image = ostrel_test::mashNoise(33, 6, 3, 5);
    std::copy_n(image.pixels.begin(), image.rowBytes(), image.pixels.begin() + image.rowBytes());
    ostrel_test::MashEncodeOptions options;
    options.escapes = true;
    expectCleanTruncation(image, options);
    options.blockType = 4;
    expectCleanTruncation(image, options);
}

// Deterministic random numbers for the robustness sweeps.
class Sweep {
public:
    explicit Sweep(uint32_t seed) : state_(seed) {}
    uint32_t next()
    {
        state_ = state_ * 1103515245u + 12345u;
        return state_ >> 8;
    }

private:
    uint32_t state_;
};

void expectNoStrayAccess(const std::vector<uint8_t>& stream)
{
    // Output room for the header's size, capped so that big headers only fail.
    size_t bytes = 0;
    if (stream.size() >= 16) {
        const uint64_t w = uint64_t{stream[4]} << 24 | stream[5] << 16 | stream[6] << 8 | stream[7];
        const uint64_t h =
            uint64_t{stream[8]} << 24 | stream[9] << 16 | stream[10] << 8 | stream[11];
        const unsigned bits = stream[12] << 8 | stream[13];
        bytes = static_cast<size_t>(std::min<uint64_t>(w * h * (bits == 24 ? 3 : 1), 1u << 20));
    }
    const auto decoded = decodeGuarded(stream, bytes);
    EXPECT_TRUE(decoded.result == OSTREL_S_OK || decoded.result == OSTREL_E_FAIL);
    EXPECT_TRUE(decoded.guardIntact);
    EXPECT_EQ(ostrel_test::mashCompareWithReference(stream).difference, "");
}

TEST(MashRobustness, RandomStreamsAfterAValidHeader)
{
    Sweep sweep(1);
    for (int i = 0; i < 3000; ++i) {
        const uint32_t width = 1 + sweep.next() % 80;
        const uint32_t height = 1 + sweep.next() % 6;
        const uint16_t bits = sweep.next() % 2 ? 24 : 8;
        const uint16_t flags = static_cast<uint16_t>(sweep.next() % 3 ? 0 : sweep.next());
        std::vector<uint8_t> stream = ostrel_test::mashHeader(width, height, bits, flags);
        const size_t body = sweep.next() % 600;
        for (size_t b = 0; b < body; ++b)
            stream.push_back(static_cast<uint8_t>(sweep.next()));
        expectNoStrayAccess(stream);
    }
}

TEST(MashRobustness, MutatedStreams)
{
    Sweep sweep(2);
    const std::vector<ostrel_test::MashImage> images = {ostrel_test::mashTestPage(97, 30, 3),
                                                        ostrel_test::mashTestPage(64, 40, 1),
                                                        ostrel_test::mashNoise(40, 5, 3, 9)};
    for (const auto& image : images) {
        ostrel_test::MashEncodeOptions options;
        options.flags = image.planes == 3 ? 0x1A00 : 0;
        const std::vector<uint8_t> original = ostrel_test::mashEncode(image, options).bytes;
        for (int i = 0; i < 700; ++i) {
            std::vector<uint8_t> stream = original;
            const int flips = 1 + static_cast<int>(sweep.next() % 8);
            for (int f = 0; f < flips; ++f) {
                // Mostly the bit stream; now and then the header's sizes and flags.
                const size_t at = sweep.next() % 10 == 0 ? 4 + sweep.next() % 12
                                                         : 32 + sweep.next() % (stream.size() - 32);
                stream[at] ^= static_cast<uint8_t>(1u << (sweep.next() % 8));
            }
            if (sweep.next() % 4 == 0)
                stream.resize(32 + sweep.next() % (stream.size() - 32));
            expectNoStrayAccess(stream);
        }
    }
}

}  // namespace

namespace {

TEST(MashSizes, WidthsNearTheTopOfTheRangeStillHaveTheirBlocks)
{
    // At 8 bits and height 1 these widths are allowed (the output fits 32 bits), and a row of
    // them has 2^27 blocks. This stream codes only block 0 (raw 1, 2, 3, ...); block 1 then needs
    // a bit beyond the stream, so the decode fails with block 0 in dst.
    for (uint32_t width : {0xFFFFFFE1u, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> stream = ostrel_test::mashHeader(width, 1, 8, 0);
        stream.push_back(0x10);  // 0001 (raw), then the first 4 bits of the pixel 1
        for (unsigned i = 1; i < 32; ++i)
            stream.push_back(static_cast<uint8_t>(i << 4 | (i + 1) >> 4));
        stream.push_back(static_cast<uint8_t>((32 & 15) << 4));
        // Room for far more than block 0; a decoder that got further would write past block 0.
        const auto decoded = decodeGuarded(stream, 4096);
        EXPECT_EQ(decoded.result, OSTREL_E_FAIL) << "width " << width;
        EXPECT_TRUE(decoded.guardIntact);
        for (unsigned i = 0; i < 4096; ++i)
            ASSERT_EQ(decoded.out[i], i < 32 ? i + 1 : MASH_FILL)
                << "width " << width << " byte " << i;
    }
}

}  // namespace
