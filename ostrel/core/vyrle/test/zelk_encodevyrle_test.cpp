// The codec engines in pipelines: raw 1-bit images encoded against a plain run reference,
// decoded back to their pixels, through both in one chain, in source blocks of every size; the
// inputs returned as they are, the refusals, malformed streams, and allocation failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_decodevyrle.h"
#include "zelk_encodetype.h"
#include "zelk_encodevyrle.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testimage.h"
#include "zelk_vyrlestreamsource.h"

namespace zelk_vyrle_test {
namespace {

using zelk::ZELK_Status;
using zelk_test::PipelineResult;
using zelk_test::TestImage;
using Pixels = std::vector<std::vector<bool>>;

// Lines of noise at a density that changes from line to line, with a full and an empty line.
Pixels noise_pixels(std::uint32_t width, std::uint32_t height, std::uint32_t seed)
{
    const auto noise = zelk_test::noise_bytes(std::size_t{width} * height, seed);
    Pixels pixels(height, std::vector<bool>(width));
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            pixels[y][x] = y == 1 || (y != 2 && noise[y * width + x] < 40 + 50 * (y % 4));
    return pixels;
}

// Packed rows; the bits after the last pixel are set, which the encoder must ignore.
std::vector<unsigned char> packed(const Pixels& pixels, bool filler)
{
    // Each line starts on a new byte with its leftmost pixel in the top bit. A 10-pixel line takes
    // (10 + 7) / 8 = 2 bytes, and the last 6 bits hold filler.
    std::vector<unsigned char> bytes;
    for (const auto& line : pixels) {
        const std::size_t n = (line.size() + 7) / 8;
        for (std::size_t i = 0; i < n; ++i) {
            unsigned char b = 0;
            for (std::size_t k = 0; k < 8; ++k) {
                const std::size_t x = 8 * i + k;
                if (x < line.size() ? line[x] : filler)
                    b |= static_cast<unsigned char>(0x80u >> k);
            }
            bytes.push_back(b);
        }
    }
    return bytes;
}

// Derives the expected stream from the pixels, one run list per line, so encoder output is
// compared with bytes that did not come from encode().
std::vector<unsigned char> stream_of(const Pixels& pixels)
{
    Image image;
    for (const auto& line : pixels)
        image.push_back(runs_of_pixels(line));
    return vyrle_stream(image);
}

// The width comes from the first line, so pixels needs at least one line and all lines must be
// equally long. Filler is set by default so that reading past the width would show up as longer or
// extra runs.
TestImage raw_image(const Pixels& pixels, bool filler = true)
{
    return TestImage{static_cast<std::uint32_t>(pixels[0].size()),
                     static_cast<std::uint32_t>(pixels.size()), 1, 1, packed(pixels, filler)};
}

// The stream is not checked here, which lets the malformed cases use this helper too. block is the
// source block size in bytes.
TestImage vyrle_image(std::uint32_t width, std::uint32_t height, std::vector<unsigned char> stream,
                      std::uint32_t block)
{
    TestImage image{width, height, 1, 1, std::move(stream)};
    image.encode_type = zelk::ZELK_EncodeType_vy_rle::instance();
    image.encoded_block = block;
    return image;
}

// Only the allocation sweep passes fail_at; the other callers leave it at 0.
PipelineResult through(const TestImage& image, const zelk_test::BuildStage& stage,
                       std::size_t fail_at = 0)
{
    return zelk_test::run_pipeline(image, stage, fail_at);
}

// The codec object is a temporary that is gone once the stage returns, so the engine it hands out
// must not depend on it.
zelk::ZELK_Engine* encode_stage(zelk::ZELK_Manager* m, zelk::ZELK_Engine* in)
{
    return zelk::ZELK_EncodeVYRLE(m).engine(in);
}

zelk::ZELK_Engine* decode_stage(zelk::ZELK_Manager* m, zelk::ZELK_Engine* in)
{
    return zelk::ZELK_DecodeVYRLE(m).engine(in);
}

// The encoder's engine is built first and becomes the decoder's input. If it is null, the
// decoder's engine() receives that null and refuses it, as NullInputsAreRefused checks, so the
// chain needs no test of its own.
zelk::ZELK_Engine* round_trip_stage(zelk::ZELK_Manager* m, zelk::ZELK_Engine* in)
{
    return decode_stage(m, encode_stage(m, in));
}

PipelineResult encode(const TestImage& image)
{
    return through(image, encode_stage);
}

PipelineResult decode(const TestImage& image)
{
    return through(image, decode_stage);
}

// Only the common length is compared, so when one vector is a prefix of the other the sizes tell
// them apart.
std::string first_difference(const std::vector<unsigned char>& got,
                             const std::vector<unsigned char>& want)
{
    for (std::size_t i = 0; i < got.size() && i < want.size(); ++i)
        if (got[i] != want[i])
            return "first difference at byte " + std::to_string(i);
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
}

// Function, file and line must match exactly, so changing a report site's text or number means
// changing the expectations here. Nothing may leak on a refusal either.
void expect_report(const PipelineResult& got, std::uint32_t code, const char* function,
                   const char* file, std::int32_t line, const std::string& where)
{
    EXPECT_EQ(got.status, code) << where << ": " << got.function;
    EXPECT_EQ(got.function, function) << where;
    EXPECT_EQ(got.file, file) << where;
    EXPECT_EQ(got.line, line) << where;
    EXPECT_EQ(got.leaked, 0u) << where;
}

// Widths 1 to 70 end a line at every bit position of a byte and cross the 32 and 64 pixel marks.
// Seeding with the width gives repeatable noise.
TEST(EncodeVYRLE, EncodesEveryWidthToItsRuns)
{
    for (std::uint32_t width = 1; width <= 70; ++width) {
        const Pixels pixels = noise_pixels(width, 6, width);
        const std::string where = "width " + std::to_string(width);
        const auto got = encode(raw_image(pixels));
        ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << where << ": " << got.function;
        EXPECT_EQ(got.width, width);
        EXPECT_EQ(got.height, 6u);
        const auto want = stream_of(pixels);
        EXPECT_EQ(got.bytes, want) << where << ": " << first_difference(got.bytes, want);
        EXPECT_EQ(got.leaked, 0u) << where;
    }
}

// Blocks of 8, 16, 24, 64 and 1000 bytes hold 1, 2, 3, 8 and 125 records, so lines are split
// between blocks at different records. Steps of 3 still reach every width modulo 8, as 3 and 8
// share no factor.
TEST(EncodeVYRLE, DecodesEveryWidthInEveryBlockSize)
{
    for (std::uint32_t width = 1; width <= 70; width += 3)
        for (std::uint32_t block : {8u, 16u, 24u, 64u, 1000u}) {
            const Pixels pixels = noise_pixels(width, 5, width + 100);
            const std::string where =
                "width " + std::to_string(width) + ", block " + std::to_string(block);
            const auto got = decode(vyrle_image(width, 5, stream_of(pixels), block));
            ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << where << ": " << got.function;
            // Runs describe pixels alone, so the decoder has to leave the bits after the last
            // pixel clear.
            const auto want = packed(pixels, false);
            EXPECT_EQ(got.bytes, want) << where << ": " << first_difference(got.bytes, want);
            EXPECT_EQ(got.leaked, 0u) << where;
        }
}

// The reference stream plays no part here. The input has its filler set and the expected bytes
// have it clear: at width 33 a line takes 5 bytes, whose last 7 bits go in set and must come out
// clear.
TEST(EncodeVYRLE, EncodeThenDecodeGivesTheImage)
{
    // Wide lines span several destination blocks of the encoder.
    for (std::uint32_t width : {1u, 31u, 32u, 33u, 64u, 65u, 300u, 1029u}) {
        const Pixels pixels = noise_pixels(width, 9, 3 * width);
        const auto got = through(raw_image(pixels), round_trip_stage);
        ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << width << ": " << got.function;
        const auto want = packed(pixels, false);
        EXPECT_EQ(got.bytes, want) << width << ": " << first_difference(got.bytes, want);
        EXPECT_EQ(got.leaked, 0u) << width;
    }
}

TEST(EncodeVYRLE, InputsAlreadyInTheFormComeBack)
{
    const Pixels pixels = noise_pixels(20, 4, 9);
    const auto encoded = encode(vyrle_image(20, 4, stream_of(pixels), 16));
    EXPECT_TRUE(encoded.same_engine);
    EXPECT_EQ(encoded.bytes, stream_of(pixels));
    // The filler is expected back still set, which shows that the bytes passed through unchanged;
    // real decoding would have cleared it.
    const auto decoded = decode(raw_image(pixels));
    EXPECT_TRUE(decoded.same_engine);
    EXPECT_EQ(decoded.bytes, packed(pixels, true));
    // A null manager is enough when only the type is asked for. The decoder names the encoding it
    // reads, not the raw form it produces.
    EXPECT_EQ(zelk::ZELK_EncodeVYRLE(nullptr).encode_type(),
              zelk::ZELK_EncodeType_vy_rle::instance());
    EXPECT_EQ(zelk::ZELK_DecodeVYRLE(nullptr).encode_type(),
              zelk::ZELK_EncodeType_vy_rle::instance());
}

// The lambdas ignore the engine offered by the pipeline and pass null, so the report must name
// engine() rather than an engine's initiate().
TEST(EncodeVYRLE, NullInputsAreRefused)
{
    const TestImage image = raw_image(noise_pixels(8, 2, 1));
    const auto enc = zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
        return zelk::ZELK_EncodeVYRLE(m).engine(nullptr);
    });
    EXPECT_FALSE(enc.built);
    expect_report(enc, ZELK_Status::ERROR_ARGUMENT, "ZELK_EncodeVYRLE::engine()",
                  "zelk_encodevyrle", 46, "encode");
    const auto dec = zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
        return zelk::ZELK_DecodeVYRLE(m).engine(nullptr);
    });
    EXPECT_FALSE(dec.built);
    expect_report(dec, ZELK_Status::ERROR_ARGUMENT, "ZELK_DecodeVYRLE::engine()",
                  "zelk_decodevyrle", 46, "decode");
}

TEST(EncodeVYRLE, UnsupportedInputsAreRefused)
{
    struct Case {
        const char* what;
        std::uint32_t width;
        std::uint16_t channels, bits;
        bool signed_data;
        const zelk::ZELK_EncodeType* encoding;
    };
    const auto* raw = zelk::ZELK_EncodeType_raw::instance();
    const auto* rle = zelk::ZELK_EncodeType_vy_rle::instance();
    const auto* rlen = zelk::ZELK_EncodeType_vy_rlen::instance();
    // Width 0x40000000 allows 0x20000000 runs, and x 8 + 8 that makes 0x100000008 bytes, just
    // beyond 32 bits.
    const Case encode_cases[] = {
        {"8 bits", 8, 1, 8, false, raw},
        {"2 channels", 8, 2, 1, false, raw},
        {"vy_rlen", 8, 1, 32, false, rlen},
        {"width 2^31", 0x80000000u, 1, 1, false, raw},
        {"largest line beyond 32 bits", 0x40000000u, 1, 1, false, raw},
    };
    for (const Case& c : encode_cases) {
        // No pixel data is needed: the refusal comes while the engine is being built, before
        // anything is read.
        TestImage image{c.width, 1, c.channels, c.bits, {}};
        image.encode_type = c.encoding;
        const auto got = encode(image);
        EXPECT_FALSE(got.built) << c.what;
        expect_report(got, ZELK_Status::ERROR_UNSUPPORTED, "ZELK_EncodeVYRLEEngine::initiate()",
                      "zelk_encodevyrleengine", 78, c.what);
    }
    // These carry run encodings, because a raw image is the decoder's pass-through case.
    const Case decode_cases[] = {
        {"8 bits", 8, 1, 8, false, rle},
        {"2 channels", 8, 2, 1, false, rle},
        {"vy_rlen", 8, 1, 32, false, rlen},
        {"width 2^31", 0x80000000u, 1, 1, false, rle},
    };
    for (const Case& c : decode_cases) {
        TestImage image{c.width, 1, c.channels, c.bits, {}};
        image.encode_type = c.encoding;
        const auto got = decode(image);
        EXPECT_FALSE(got.built) << c.what;
        expect_report(got, ZELK_Status::ERROR_UNSUPPORTED, "ZELK_DecodeVYRLEEngine::initiate()",
                      "zelk_decodevyrleengine", 87, c.what);
    }
}

TEST(EncodeVYRLE, MalformedStreamsFailTheDecode)
{
    struct Case {
        const char* what;
        Image image;
        std::uint32_t height;
        std::uint32_t block;
    };
    // The images are 10 pixels wide, so 9 is the last valid end column: (0, 9) just fits and (3,
    // 10) is one too far. A 12-byte block holds one and a half records, and the last case supplies
    // two lines for a height of 3. The headers themselves are acceptable, so the error appears in
    // execute().
    const Case cases[] = {
        {"a run past the width", {{{3, 10}}}, 1, 16},
        {"a run ending at the width on line 2", {{{0, 9}}, {{1, 2}, {4, 10}}}, 2, 16},
        {"a run ending before its start", {{{7, 5}}}, 1, 16},
        {"a run starting past the width", {{{12, 14}}}, 1, 16},
        {"blocks of 12 bytes", {{{1, 2}}, {{3, 4}}}, 2, 12},
        {"fewer lines than the height", {{{1, 2}}, {}}, 3, 16},
    };
    for (const Case& c : cases) {
        const auto got = decode(vyrle_image(10, c.height, vyrle_stream(c.image), c.block));
        expect_report(got, ZELK_Status::ERROR_DATA, "ZELK_DecodeVYRLEEngine::execute()",
                      "zelk_decodevyrleengine", 47, c.what);
    }
    // A stream cut inside a record.
    const auto whole = vyrle_stream({{{1, 2}}, {{3, 4}}});
    // Two lines of one run each make 4 records, 32 bytes; without the last 4 the final end record
    // has only its first word.
    const std::vector<unsigned char> cut(whole.begin(), whole.end() - 4);
    expect_report(decode(vyrle_image(10, 2, cut, 16)), ZELK_Status::ERROR_DATA,
                  "ZELK_DecodeVYRLEEngine::execute()", "zelk_decodevyrleengine", 47, "cut");
}

// The round trip is swept rather than a single stage, so that the failures can reach the
// allocations of both engines. A run that gets through must still give the right pixels, with the
// filler cleared.
TEST(EncodeVYRLE, AllocationFailuresLeaveNothingBehind)
{
    const Pixels pixels = noise_pixels(45, 7, 5);
    const TestImage image = raw_image(pixels);
    const auto want = packed(pixels, false);
    zelk_test::expect_clean_failures(
        [&](std::size_t n) { return through(image, round_trip_stage, n); },
        [&](const PipelineResult& got) { EXPECT_EQ(got.bytes, want); }, 6, 300);
}

}  // namespace
}  // namespace zelk_vyrle_test
