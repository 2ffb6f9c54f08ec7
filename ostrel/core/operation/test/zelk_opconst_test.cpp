// Bitwise operators with a constant: every accepted layout against a per-sample reference, the
// identities that return the image itself, the refusals with their reports and the
// allocation-failure sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_expectrefusal.h"
#include "zelk_firstdifference.h"
#include "zelk_header.h"
#include "zelk_opconstlogical_templ.h"
#include "zelk_or.h"
#include "zelk_pixeloperator.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_DataType;
using zelk::ZELK_PixelOperator;
using zelk::ZELK_Status;
using zelk_test::TestImage;

// Op cannot be deduced from the arguments, so callers name it. The image and the constant go
// straight to the operator template, not through ZELK_Or.
template <class Op>
zelk_test::PipelineResult apply(const TestImage& image, std::uint32_t c, std::size_t fail_at = 0)
{
    return zelk_test::run_pipeline(
        image,
        [c](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            return zelk::ZELK_OpConstLogical<Op>(m).engine(in, c);
        },
        fail_at);
}

// Each sample v of image (8 or 16 bits) replaced by f(v).
template <class F> std::vector<unsigned char> per_sample(const TestImage& im, F f)
{
    // Works in place on a copy of the input; f may return a wider value, which is cut back to the
    // sample's width.
    std::vector<unsigned char> out = im.bytes;
    if (im.bits == 8) {
        for (auto& b : out)
            b = static_cast<unsigned char>(f(b));
        return out;
    }
    // Testing i + 1 against the size keeps the loop off half a sample, and off an empty vector,
    // where size() - 1 would wrap.
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        std::uint16_t v = 0;
        // Read in the machine's byte order. Unlike for an inversion this matters, since a constant
        // such as 0x00FF touches one byte of the two.
        std::memcpy(&v, out.data() + i, 2);
        v = static_cast<std::uint16_t>(f(v));
        std::memcpy(out.data() + i, &v, 2);
    }
    return out;
}

// Runs Op over depths, channel counts and constants, and compares each result with f applied
// sample by sample; f gets the sample first and the constant second.
template <class Op, class F> void check_operator(F f)
{
    for (const std::uint16_t bits : {8, 16})
        for (std::uint16_t channels = 1; channels <= 3; ++channels)
            for (const std::uint32_t c : {0x5Au, 0xFFu, 0x00FFu, 0x8001u, 0xFFFFu}) {
                // A constant above the sample's maximum is refused by the operator (see Refusals),
                // so 0x8001 and 0xFFFF are tried on 16 bits only.
                if (bits == 8 && c > 0xFF)
                    continue;
                TestImage image{7, 3, channels, bits, {}};
                // Bytes a line times 3 lines; with 3 channels at 16 bits that is 7 * 3 * 16 / 8 *
                // 3 = 126.
                image.bytes = zelk_test::noise_bytes(7u * channels * bits / 8 * 3, c + channels);
                const auto got = apply<Op>(image, c);
                const std::string where = std::to_string(bits) + " bits x " +
                                          std::to_string(channels) + ", constant " +
                                          std::to_string(c);
                ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << where << ": " << got.function;
                const auto want = per_sample(image, [&](std::uint32_t v) { return f(v, c); });
                ASSERT_EQ(zelk_test::first_difference(got.bytes, want, 1), "") << where;
                EXPECT_EQ(got.leaked, 0u) << where;
            }
}

TEST(OpConstLogical, OrSetsTheConstantsBits)
{
    check_operator<ZELK_PixelOperator::Or>([](std::uint32_t v, std::uint32_t c) { return v | c; });
}

TEST(OpConstLogical, AndAndXorFollowTheSameTemplate)
{
    // And with 0xFF on 8 bits, or with 0xFFFF on 16, changes nothing and takes the path that
    // returns the image itself; its bytes must match the reference all the same.
    check_operator<ZELK_PixelOperator::And>([](std::uint32_t v, std::uint32_t c) { return v & c; });
    check_operator<ZELK_PixelOperator::Xor>([](std::uint32_t v, std::uint32_t c) { return v ^ c; });
}

TEST(OpConstLogical, SixteenBitLowByte)
{
    // Low byte first, the samples are 0x1200 and 0x0034. Or with 0x00FF gives 0x12FF and 0x00FF,
    // so each high byte stays as it was.
    const TestImage image{2, 1, 1, 16, {0x00, 0x12, 0x34, 0x00}};
    const auto got = apply<ZELK_PixelOperator::Or>(image, 0x00FF);
    EXPECT_EQ(got.bytes, (std::vector<unsigned char>{0xFF, 0x12, 0xFF, 0x00}));
}

TEST(OpConstLogical, IdentitiesReturnTheImage)
{
    const TestImage grey{3, 2, 1, 8, zelk_test::noise_bytes(6, 2)};
    const TestImage deep{3, 2, 1, 16, zelk_test::noise_bytes(12, 2)};
    // same_engine tells that the operator handed back its input instead of building an engine. Or
    // and Xor are identities at 0, And at the largest value of the sample: 255 for 8 bits, 65535
    // for 16.
    EXPECT_TRUE(apply<ZELK_PixelOperator::Or>(grey, 0).same_engine);
    EXPECT_TRUE(apply<ZELK_PixelOperator::Xor>(deep, 0).same_engine);
    EXPECT_TRUE(apply<ZELK_PixelOperator::And>(grey, 255).same_engine);
    EXPECT_TRUE(apply<ZELK_PixelOperator::And>(deep, 65535).same_engine);
    // 255 keeps a 16-bit image's low byte only, so it is no identity there.
    const auto low = apply<ZELK_PixelOperator::And>(deep, 255);
    EXPECT_FALSE(low.same_engine);
    EXPECT_EQ(low.bytes, per_sample(deep, [](std::uint32_t v) { return v & 0xFF; }));
    // The returned input must still deliver its pixels when it is run.
    EXPECT_EQ(apply<ZELK_PixelOperator::Or>(grey, 0).bytes, grey.bytes);
}

TEST(OpConstLogical, OrFrontEndTakesTheConstantForm)
{
    const TestImage image{4, 2, 2, 8, zelk_test::noise_bytes(16, 4)};
    const auto got =
        zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            // Two arguments select the constant overload; the overload for two images takes four.
            return zelk::ZELK_Or(m).engine(in, 0x81u);
        });
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << got.function;
    EXPECT_EQ(got.bytes, per_sample(image, [](std::uint32_t v) { return v | 0x81u; }));
    const auto same =
        zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            return zelk::ZELK_Or(m).engine(in, 0u);
        });
    EXPECT_TRUE(same.same_engine);
    const auto refused =
        zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            // One more than an 8-bit sample can hold. ZELK_Or does not check the constant itself,
            // so the report carries the inner operator's name.
            return zelk::ZELK_Or(m).engine(in, 256u);
        });
    zelk_test::expect_refused(refused, ZELK_Status::ERROR_ARGUMENT, "ZELK_OpConstLogical::engine()",
                              "zelk_opconstlogical_templ", 92, "256 through ZELK_Or");
}

TEST(OpConstLogical, PaletteImageIsRefused)
{
    const auto got = zelk_test::run_source([](zelk::ZELK_Manager* m) -> zelk::ZELK_Engine* {
        // Static, because the engine made from it is run after the lambda has returned.
        static const TestImage image{2, 1, 1, 8, {1, 2}};
        zelk::ZELK_Engine* source = zelk_test::image_source(m, image);
        if (source == nullptr)
            return nullptr;
        // The constant 1 fits 8 bits, so the range check passes and the refusal has to come from
        // the engine, on account of the palette.
        return zelk::ZELK_OpConstLogical<ZELK_PixelOperator::Or>(m).engine(
            zelk_test::with_grey_palette(m, source), 1);
    });
    zelk_test::expect_refused(got, ZELK_Status::ERROR_UNSUPPORTED, "ZELK_OpConstEngine::initiate()",
                              "zelk_opconstengine_templ", 62, "palette");
}

TEST(OpConstLogical, Refusals)
{
    // Refusals come from two places: the front end rejects a null image or a constant out of range
    // with ERROR_ARGUMENT, the engine rejects a layout with ERROR_UNSUPPORTED.
    const char* front = "ZELK_OpConstLogical::engine()";
    const char* engine = "ZELK_OpConstEngine::initiate()";
    const TestImage grey{3, 2, 1, 8, zelk_test::noise_bytes(6, 2)};
    const TestImage deep{3, 2, 1, 16, zelk_test::noise_bytes(12, 2)};
    // Differs from the accepted 16-bit image in its data type alone, so nothing else can cause the
    // refusal.
    TestImage signed16 = deep;
    signed16.data_type = ZELK_DataType::s_integer;
    const TestImage bilevel{8, 2, 1, 1, {1, 2}};
    const TestImage wide{2, 1, 1, 32, zelk_test::noise_bytes(8, 2)};
    using Or = ZELK_PixelOperator::Or;
    // 256 and 65536 are the smallest constants refused, each one above its sample's maximum. The
    // layout cases below use 1, which passes the range check and so reaches the engine.
    zelk_test::expect_refused(apply<Or>(grey, 256), ZELK_Status::ERROR_ARGUMENT, front,
                              "zelk_opconstlogical_templ", 92, "256 on 8 bits");
    zelk_test::expect_refused(apply<Or>(deep, 65536), ZELK_Status::ERROR_ARGUMENT, front,
                              "zelk_opconstlogical_templ", 92, "65536 on 16 bits");
    zelk_test::expect_refused(apply<Or>(signed16, 1), ZELK_Status::ERROR_UNSUPPORTED, engine,
                              "zelk_opconstengine_templ", 62, "signed 16 bits");
    zelk_test::expect_refused(apply<Or>(bilevel, 1), ZELK_Status::ERROR_UNSUPPORTED, engine,
                              "zelk_opconstengine_templ", 62, "1 bit");
    zelk_test::expect_refused(apply<Or>(wide, 1), ZELK_Status::ERROR_UNSUPPORTED, engine,
                              "zelk_opconstengine_templ", 62, "32 bits");
    const auto null_input =
        zelk_test::run_pipeline(grey, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
            return zelk::ZELK_OpConstLogical<Or>(m).engine(nullptr, 1);
        });
    // The same function and file as for a constant out of range; the number tells the two reports
    // apart.
    zelk_test::expect_refused(null_input, ZELK_Status::ERROR_ARGUMENT, front,
                              "zelk_opconstlogical_templ", 41, "null image");
}

TEST(OpConstLogical, AllocationFailuresLeaveNothingBehind)
{
    // 5 pixels x 3 lines x 2 channels x 2 bytes = 60. Or with 0x0F0F is no identity, so the sweep
    // meets a real engine and not the returned input.
    const TestImage image{5, 3, 2, 16, zelk_test::noise_bytes(60, 9)};
    const auto expected = apply<ZELK_PixelOperator::Or>(image, 0x0F0F).bytes;
    zelk_test::expect_clean_allocation_failures(
        [&](std::size_t n) { return apply<ZELK_PixelOperator::Or>(image, 0x0F0F, n); }, expected);
}

}  // namespace
