// Inversion of raw images: every accepted layout against a per-sample reference, the refusals
// with their reports, and the allocation-failure sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_expectrefusal.h"
#include "zelk_firstdifference.h"
#include "zelk_header.h"
#include "zelk_not.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_DataType;
using zelk::ZELK_Status;
using zelk_test::TestImage;

// The default fail_at of 0 is the plain run; the sweep at the end passes its own n to make
// allocations fail.
zelk_test::PipelineResult invert(const TestImage& image, std::size_t fail_at = 0)
{
    return zelk_test::run_pipeline(
        image,
        [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) { return zelk::ZELK_Not(m).engine(in); },
        fail_at);
}

// Rounds up to whole bytes, with no further padding: 9 pixels of 3 channels at 1 bit are 27 bits,
// (27 + 7) / 8 = 4 bytes. The first factor is widened so that the whole product is computed in
// size_t.
std::size_t line_bytes(const TestImage& im)
{
    return (std::size_t{im.bits} * im.channels * im.width + 7) / 8;
}

// The inverse sample by sample: 1 bit flips, 8 bits 255 - v, 16 bits 65535 - v. Bits after the
// last pixel of a 1-bit line are not image data and are compared as 0 (see pixels_only).
std::vector<unsigned char> reference(const TestImage& im)
{
    // Starting from zeros lets the 1-bit branch write only the samples that become 1, and leaves
    // the bits after the last pixel at 0.
    std::vector<unsigned char> out(im.bytes.size(), 0);
    const std::size_t line = line_bytes(im);
    const std::size_t samples = std::size_t{im.channels} * im.width;
    for (std::uint32_t y = 0; y < im.height; ++y) {
        const unsigned char* in = im.bytes.data() + y * line;
        unsigned char* o = out.data() + y * line;
        for (std::size_t i = 0; i < samples; ++i) {
            if (im.bits == 1) {
                // The first sample sits in the highest bit: sample 10 is in byte 1 at shift 7 - 2
                // = 5, mask 0x20.
                const bool set = (in[i / 8] >> (7 - i % 8)) & 1;
                if (!set)
                    o[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
            } else if (im.bits == 8) {
                o[i] = static_cast<unsigned char>(255 - in[i]);
            } else {
                std::uint16_t v = 0;
                // Copied through memcpy because the byte pointer need not be aligned for 16 bits.
                // Byte order does not matter here, as 65535 - v flips every bit of both bytes.
                std::memcpy(&v, in + 2 * i, 2);
                const auto r = static_cast<std::uint16_t>(65535 - v);
                std::memcpy(o + 2 * i, &r, 2);
            }
        }
    }
    return out;
}

// Clears the bits after the last pixel of each 1-bit line.
std::vector<unsigned char> pixels_only(std::vector<unsigned char> bytes, const TestImage& im)
{
    const std::size_t used = std::size_t{im.bits} * im.channels * im.width;
    // A full last byte has to leave here: the shift below would be 8, the mask would narrow to
    // 0x00 and real pixels would be wiped.
    if (used % 8 == 0)
        return bytes;
    const std::size_t line = line_bytes(im);
    // Visits the last byte of each line. With 9 used bits the shift is 7 and the mask 0x80, so one
    // pixel is kept.
    for (std::size_t at = line - 1; at < bytes.size(); at += line)
        bytes[at] &= static_cast<unsigned char>(0xFF << (8 - used % 8));
    return bytes;
}

TEST(Not, EveryAcceptedLayoutMatchesTheReference)
{
    // Widths 5 and 9 leave a partly used last byte in the 1-bit lines of one channel, while 16
    // fills its bytes.
    for (const std::uint16_t bits : {1, 8, 16})
        for (std::uint16_t channels = 1; channels <= 4; ++channels)
            for (const std::uint32_t width : {1u, 5u, 9u, 16u}) {
                TestImage image{width, 3, channels, bits, {}};
                // The seed depends on width and depth, so each failure can be reproduced: width 5
                // at 8 bits uses 43.
                image.bytes = zelk_test::noise_bytes(line_bytes(image) * 3, width * 7 + bits);
                const auto got = invert(image);
                const std::string where = std::to_string(bits) + " bits x " +
                                          std::to_string(channels) + ", width " +
                                          std::to_string(width);
                // A failed run ends the test here, as its bytes would say nothing; the message
                // names the function that reported.
                ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << where << ": " << got.function;
                const auto want = reference(image);
                const auto have = pixels_only(got.bytes, image);
                ASSERT_EQ(zelk_test::first_difference(have, want, 1), "") << where;
                EXPECT_EQ(got.leaked, 0u) << where;
            }
}

TEST(Not, KnownValues)
{
    const TestImage grey{3, 1, 1, 8, {0, 200, 255}};
    // 255 - 200 = 55, and the two ends of the range swap.
    EXPECT_EQ(invert(grey).bytes, (std::vector<unsigned char>{255, 55, 0}));
    // The whole last byte of a 1-bit line is inverted, bits after the last pixel too.
    const TestImage bilevel{10, 1, 1, 1, {0xF0, 0x40}};
    // Ten pixels end after the second bit of byte 1, so the low six bits of 0xBF are inverted
    // filler. The reference test does not see these bits, because pixels_only() clears them.
    EXPECT_EQ(invert(bilevel).bytes, (std::vector<unsigned char>{0x0F, 0xBF}));
}

TEST(Not, DoubleInversionIsTheIdentity)
{
    TestImage image{7, 4, 3, 16, {}};
    // 7 pixels x 3 channels x 2 bytes x 4 lines. At 16 bits a line has no spare bits, so the
    // result can be compared whole.
    image.bytes = zelk_test::noise_bytes(7 * 3 * 2 * 4, 3);
    const auto got =
        zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            // The inner engine is the outer one's input, so both inversions run in one pipeline,
            // and 65535 - (65535 - v) gives v back.
            return zelk::ZELK_Not(m).engine(zelk::ZELK_Not(m).engine(in));
        });
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(got.bytes, image.bytes);
}

TEST(Not, Refusals)
{
    const char* engine = "ZELK_OpNotEngine::initiate()";
    // Status, function, file tag and number are all compared with the report, so a change to a
    // report has to be repeated in these expectations.
    TestImage signed8{4, 2, 1, 8, zelk_test::noise_bytes(8, 1)};
    signed8.data_type = ZELK_DataType::s_integer;
    TestImage wide{4, 2, 1, 32, zelk_test::noise_bytes(32, 1)};
    TestImage nibble{4, 2, 1, 4, zelk_test::noise_bytes(4, 1)};
    // This layout would be accepted as raw data; only its encoding is refused, and by the
    // line-to-line engine, so the expected names differ from the cases above.
    TestImage rlen{4, 1, 1, 1, std::vector<unsigned char>(12, 0xFF)};
    rlen.encode_type = zelk::ZELK_EncodeType_vy_rlen::instance();
    zelk_test::expect_refused(invert(signed8), ZELK_Status::ERROR_UNSUPPORTED, engine,
                              "zelk_opnotengine", 56, "signed 8 bits");
    zelk_test::expect_refused(invert(wide), ZELK_Status::ERROR_UNSUPPORTED, engine,
                              "zelk_opnotengine", 56, "32 bits");
    zelk_test::expect_refused(invert(nibble), ZELK_Status::ERROR_UNSUPPORTED, engine,
                              "zelk_opnotengine", 56, "4 bits");
    zelk_test::expect_refused(invert(rlen), ZELK_Status::ERROR_UNSUPPORTED,
                              "ZELK_ProcessLineToLineEngine::initiate()",
                              "zelk_processlinetolineengine", 52, "vy_rlen");
    // The pipeline's own image is ignored. It is a signed one, which would give ERROR_UNSUPPORTED,
    // so ERROR_ARGUMENT can only come from the null input.
    const auto null_input =
        zelk_test::run_pipeline(signed8, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
            return zelk::ZELK_Not(m).engine(nullptr);
        });
    zelk_test::expect_refused(null_input, ZELK_Status::ERROR_ARGUMENT, "ZELK_Not::engine()",
                              "zelk_not", 47, "null image");
}

TEST(Not, PaletteImageIsRefused)
{
    const auto got = zelk_test::run_source([](zelk::ZELK_Manager* m) -> zelk::ZELK_Engine* {
        // Static, so that the pixels outlive the lambda: it returns an engine that is run only
        // afterwards.
        static const TestImage image{2, 1, 1, 8, {1, 2}};
        zelk::ZELK_Engine* source = zelk_test::image_source(m, image);
        if (source == nullptr)
            return nullptr;
        // A palette on the way: the image as given, relabelled with a two-entry palette.
        return zelk::ZELK_Not(m).engine(zelk_test::with_grey_palette(m, source));
    });
    zelk_test::expect_refused(got, ZELK_Status::ERROR_UNSUPPORTED, "ZELK_OpNotEngine::initiate()",
                              "zelk_opnotengine", 56, "palette");
}

TEST(Not, AllocationFailuresLeaveNothingBehind)
{
    // Nine 1-bit pixels take 2 bytes a line, 6 in all. The bytes of an undisturbed run are what
    // the sweep compares with.
    TestImage image{9, 3, 1, 1, zelk_test::noise_bytes(6, 5)};
    const auto expected = invert(image).bytes;
    zelk_test::expect_clean_allocation_failures([&](std::size_t n) { return invert(image, n); },
                                                expected);
}

}  // namespace
