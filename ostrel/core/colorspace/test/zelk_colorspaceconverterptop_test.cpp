// The sRGB and HSL point-to-point engine through the pipeline: every pixel is the integer
// converter's result, both directions and depths; the input itself for its own type; other
// pairs give null without a report; the refusals with their reports; the converter shared by
// the engine is destroyed with it (no memory left); an allocation-failure sweep.
#include <gtest/gtest.h>

#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_colorspaceconverterptop.h"
#include "zelk_csintconverters.h"
#include "zelk_expectrefusal.h"
#include "zelk_samplebytes.h"
#include "zelk_samplenoise.h"
#include "zelk_testengines.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_Status;
using zelk_test::from_bytes;
using zelk_test::TestImage;
using zelk_test::to_bytes;

// Runs small images through a pipeline whose single stage is the point-to-point engine and checks
// the outcome against values worked out on the side. The returned stage remembers the target,
// while the pipeline hands it the manager and the input engine, so the source type comes from
// color_type of the image and has to be set before the run. A typed test compares pixels in both
// directions at 8 and 16 bits. The plain tests cover the identity, the null results, the refusals
// and allocation failures.
zelk_test::BuildStage ptop(const zelk::ZELK_ColorType* target)
{
    return [=](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_ColorSpaceConverterPtoP(m).engine(in, target);
    };
}

// The fixture is empty and only carries the sample type. TypeParam picks the noise type and, as 8
// * sizeof(T), the depth of the image.
template <class T> class PtoP : public ::testing::Test {
};
using SampleTypes = ::testing::Types<unsigned char, unsigned short>;
TYPED_TEST_SUITE(PtoP, SampleTypes);

TYPED_TEST(PtoP, EveryPixelIsTheIntegerConverters)
{
    using T = TypeParam;
    const zelk::ZELK_ColorType* srgb = zelk::ZELK_ColorType_s_rgb::instance();
    const zelk::ZELK_ColorType* hsl = zelk::ZELK_ColorType_hsl::instance();
    const std::uint32_t w = 17, h = 3;
    // 17 x 3 pixels of 3 channels are 153 samples, so 51 pixels are compared in each direction.
    // The same samples are read as sRGB in one pass and as HSL in the other.
    const auto px = zelk_test::noise<T>(w * h * 3, sizeof(T));
    for (bool forward : {true, false}) {
        TestImage image{w, h, 3, static_cast<std::uint16_t>(8 * sizeof(T)), to_bytes(px)};
        image.color_type = forward ? srgb : hsl;
        const auto r = zelk_test::run_pipeline(image, ptop(forward ? hsl : srgb));
        ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " " << r.line;
        EXPECT_EQ(r.color_type, forward ? hsl : srgb);
        EXPECT_EQ(r.leaked, 0u);
        const auto got = from_bytes<T>(r.bytes);
        // This must stop the test on a mismatch, because the loop below indexes got by the size of
        // px.
        ASSERT_EQ(got.size(), px.size());
        // The reference converters live on a ledger and manager of their own, so they have no part
        // in r.leaked. The order matters: the manager refers to the ledger and the converters to
        // the manager, and destruction runs backwards.
        zelk_test::AllocationLedger ledger;
        zelk_test::BlockManager manager(ledger);
        zelk::Rgb2hslINT<T, double> to(&manager);
        zelk::Hsl2rgbINT<T, double> from(&manager);
        for (std::size_t p = 0; p < px.size(); p += 3) {
            T want[3];
            if (forward)
                to.convert(&px[p], want);
            else
                from.convert(&px[p], want);
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(got[p + c], want[c])
                    << (forward ? "to hsl" : "to s_rgb") << " pixel " << p / 3 << " channel " << c;
        }
    }
}

TEST(ColorSpaceConverterPtoP, OwnTypeIsTheInputAndOtherPairsAreNull)
{
    TestImage image{2, 1, 3, 8, {1, 2, 3, 4, 5, 6}};
    image.color_type = zelk::ZELK_ColorType_s_rgb::instance();
    EXPECT_TRUE(
        zelk_test::run_pipeline(image, ptop(zelk::ZELK_ColorType_s_rgb::instance())).same_engine);
    // The casts give both entries one pointer type, without which the braced list has no common
    // element type for the loop.
    for (const zelk::ZELK_ColorType* other :
         {static_cast<const zelk::ZELK_ColorType*>(zelk::ZELK_ColorType_cmy::instance()),
          static_cast<const zelk::ZELK_ColorType*>(nullptr)}) {
        const auto r = zelk_test::run_pipeline(image, ptop(other));
        EXPECT_FALSE(r.built);
        EXPECT_EQ(r.status, ZELK_Status::SUCCESS);  // no report of its own
        EXPECT_EQ(r.leaked, 0u);
    }
}

TEST(ColorSpaceConverterPtoP, RefusalsCarryTheirReports)
{
    const auto hsl = zelk::ZELK_ColorType_hsl::instance();
    // Both arguments are null, yet the expected report names the input, so the input has to be
    // checked before the target.
    const auto none = zelk_test::run_pipeline(
        TestImage{1, 1, 3, 8, {1, 2, 3}}, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
            return zelk::ZELK_ColorSpaceConverterPtoP(m).engine(nullptr, nullptr);
        });
    zelk_test::expect_refused(none, ZELK_Status::ERROR_ARGUMENT,
                              "ZELK_ColorSpaceConverterPtoP::engine()",
                              "zelk_colorspaceconverterptop", 59, "null input");
    // Three 32-bit samples take 12 bytes. The pair sRGB to HSL is one the engine converts, which
    // leaves the depth as the reason to refuse.
    TestImage deep{1, 1, 3, 32, std::vector<unsigned char>(12, 1)};
    deep.color_type = zelk::ZELK_ColorType_s_rgb::instance();
    zelk_test::expect_refused(zelk_test::run_pipeline(deep, ptop(hsl)),
                              ZELK_Status::ERROR_UNSUPPORTED,
                              "ZELK_ColorSpaceConverterPtoP::engine()",
                              "zelk_colorspaceconverterptop", 97, "32-bit samples");
    // Depth and colour pair are acceptable here, so engine() lets the image through and the
    // refusal comes later, from initiate() of the built engine.
    TestImage signed8{1, 1, 3, 8, {1, 2, 3}};
    signed8.color_type = zelk::ZELK_ColorType_s_rgb::instance();
    signed8.data_type = zelk::ZELK_DataType::s_integer;
    zelk_test::expect_refused(zelk_test::run_pipeline(signed8, ptop(hsl)),
                              ZELK_Status::ERROR_UNSUPPORTED,
                              "ZELK_ColorSpaceConverterPtoPEngine::initiate()",
                              "zelk_colorspaceconverterptopengine", 173, "signed samples");
}

TEST(ColorSpaceConverterPtoP, AllocationFailureSweep)
{
    for (std::uint16_t bits : {8, 16}) {
        // The buffer holds 5 x 2 x 3 samples: 30 bytes at 8 bits and 60 at 16.
        TestImage image{5, 2, 3, bits, zelk_test::noise_bytes(5 * 2 * 3 * bits / 8, bits)};
        image.color_type = zelk::ZELK_ColorType_hsl::instance();
        EXPECT_GT(
            zelk_test::expect_allocation_sweep(image, ptop(zelk::ZELK_ColorType_s_rgb::instance())),
            3u);
    }
}

}  // namespace
