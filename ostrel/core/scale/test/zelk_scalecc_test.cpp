// Cubic-convolution scaling through the pipeline: both passes in the order the front end fixes,
// compared exactly with the sample-by-sample reference, plus the front ends' early returns,
// refusals with their exact reports, and the allocation-failure sweep.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_cubicreference.h"
#include "zelk_header.h"
#include "zelk_samplebytes.h"
#include "zelk_scalecc.h"
#include "zelk_scalewidthcc.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_Status;
using zelk_test::PipelineResult;
using zelk_test::TestImage;

using zelk_test::from_bytes;
using zelk_test::to_bytes;

// The sample type alone drives this suite, because the pipeline chooses the weight arithmetic by
// itself, unlike the row tests, which name it.
template <class T> class ScaleCCPipeline : public ::testing::Test {
};
using SampleTypes = ::testing::Types<unsigned char, unsigned short, char, short>;
TYPED_TEST_SUITE(ScaleCCPipeline, SampleTypes);

struct Sizes {
    std::uint32_t w, h, out_w, out_h;
};
// Growing and shrinking are combined both ways across the two directions. The entry 6 x 6 to 6 x 9
// keeps the width and 6 x 9 to 11 x 9 keeps the height, so one direction has nothing to scale.
// Sizes of a single row or column are present too.
const Sizes SIZES[] = {{7, 5, 13, 11}, {13, 11, 7, 5}, {9, 24, 20, 5}, {20, 5, 9, 24},
                       {6, 6, 6, 9},   {6, 9, 11, 9},  {5, 30, 5, 4},  {17, 3, 2, 3},
                       {2, 2, 5, 7},   {31, 1, 10, 1}, {1, 8, 6, 3},   {4, 1, 9, 3}};

TYPED_TEST(ScaleCCPipeline, MatchesReferenceInThePassOrder)
{
    using T = TypeParam;
    constexpr bool fixed = sizeof(T) == 1;  // 8 bits use Q12, 16 bits double
    for (const Sizes& s : SIZES)
        for (std::uint16_t ch : {1, 3, 4}) {
            const auto pixels = zelk_test::noise<T>(std::size_t{s.w} * s.h * ch, s.w * 7 + ch);
            TestImage image{s.w, s.h, ch, static_cast<std::uint16_t>(8 * sizeof(T)),
                            to_bytes(pixels)};
            // Signedness cannot be seen from the bytes or the bit depth, so it has to be declared.
            // Otherwise the upper half of the range would be clamped and weighted as unsigned.
            if (std::is_signed_v<T>)
                image.data_type = zelk::ZELK_DataType::s_integer;
            const PipelineResult r =
                zelk_test::run_pipeline(image, [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                    // The front end is a temporary that is destroyed as this statement ends, so
                    // the engine it returns must not depend on it when the lines are pulled later.
                    return zelk::ZELK_ScaleCC(m).engine(in, s.out_w, s.out_h);
                });
            const std::string where =
                std::to_string(8 * sizeof(T)) + (std::is_signed_v<T> ? "-bit signed " : "-bit ") +
                std::to_string(s.w) + "x" + std::to_string(s.h) + " -> " + std::to_string(s.out_w) +
                "x" + std::to_string(s.out_h) + " x " + std::to_string(ch);
            // A failed run has no pixels worth comparing, so the test stops here and names the
            // reporting function and line.
            ASSERT_EQ(r.status, ZELK_Status::SUCCESS)
                << where << ": " << r.function << " " << r.line;
            EXPECT_EQ(r.width, s.out_w) << where;
            EXPECT_EQ(r.height, s.out_h) << where;
            // The call above gives no kernel parameter, so this also fixes the front end's default
            // at -1.0.
            const auto want =
                zelk_test::ref_scale<T, fixed>(pixels, s.w, s.h, ch, s.out_w, s.out_h, -1.0);
            const auto got = from_bytes<T>(r.bytes);
            // Fatal on purpose: the loop indexes want by the size of got.
            ASSERT_EQ(got.size(), want.size()) << where;
            for (std::size_t i = 0; i < got.size(); ++i)
                ASSERT_EQ(+got[i], +want[i]) << where << ", first difference at sample " << i;
            EXPECT_EQ(r.leaked, 0u) << where;
        }
}

TEST(ScaleCC, EqualSizesReturnTheInputItself)
{
    TestImage image{5, 4, 1, 8, std::vector<unsigned char>(20, 9)};
    const auto r = zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_ScaleCC(m).engine(in, 5, 4);
    });
    // No scaling engine may be put in between: what comes back is the input engine itself, not one
    // that merely copies its lines.
    EXPECT_TRUE(r.same_engine);
    EXPECT_EQ(r.bytes, image.bytes);
}

TEST(ScaleCC, OnePixelWideInputIsReplicated)
{
    TestImage image{1, 2, 1, 8, {10, 200}};
    const auto r = zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_ScaleCC(m).engine(in, 4, 2);
    });
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    // With a single column, every sample a filter could see is the same, so plain repetition is
    // the exact answer. The two rows must stay apart.
    EXPECT_EQ(r.bytes, (std::vector<unsigned char>{10, 10, 10, 10, 200, 200, 200, 200}));
}

TEST(ScaleCC, ConstantImageStaysConstant)
{
    for (std::uint16_t bits : {8, 16}) {
        // Both bytes of a 16-bit sample are 0x5A, so the expected value 0x5A5A is the same in
        // either byte order.
        TestImage image{9, 7, 3, bits, std::vector<unsigned char>(9 * 7 * 3 * bits / 8, 0x5A)};
        const auto r =
            zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                // The width grows from 9 to 23 while the height shrinks from 7 to 4, so both
                // passes must keep the constant.
                return zelk::ZELK_ScaleCC(m).engine(in, 23, 4);
            });
        ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << bits;
        EXPECT_EQ(r.bytes, std::vector<unsigned char>(23 * 4 * 3 * bits / 8, 0x5A)) << bits;
    }
}

struct Refusal {
    std::uint16_t bits;
    std::uint16_t channels;
    const zelk::ZELK_DataType* type;
    std::uint32_t code;
    const char* function;
    // The source line carried by the engine's report. Moving the reporting statement in that
    // source changes it, and this table has to follow.
    std::int32_t line;
};

TEST(ScaleCC, RefusesWhatItCannotScale)
{
    // At 32 bits the reported line depends on the data type, so these cases also tell which branch
    // refused, even though the status is the same.
    const Refusal cases[] = {
        {1, 1, zelk::ZELK_DataType::u_integer, ZELK_Status::ERROR_UNSUPPORTED,
         "ZELK_ScaleWidthCC::engine()", 110},
        {32, 1, zelk::ZELK_DataType::u_integer, ZELK_Status::ERROR_UNSUPPORTED,
         "ZELK_ScaleWidthCC::engine()", 110},
        {32, 1, zelk::ZELK_DataType::s_integer, ZELK_Status::ERROR_UNSUPPORTED,
         "ZELK_ScaleWidthCC::engine()", 128},
        {32, 1, zelk::ZELK_DataType::floating, ZELK_Status::ERROR_UNSUPPORTED,
         "ZELK_ScaleWidthCC::engine()", 133},
    };
    for (const Refusal& c : cases) {
        // The pixels take 8 bytes at 1 bit and 256 bytes at 32 bits, with 8 spare bytes added in
        // both cases.
        TestImage image{8, 8, c.channels, c.bits,
                        std::vector<unsigned char>(8 * 8 * c.channels * c.bits / 8 + 8, 1)};
        image.data_type = c.type;
        const auto r =
            zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                return zelk::ZELK_ScaleCC(m).engine(in, 12, 10);
            });
        // The refusal must come while the engine is being built, before a line is read.
        EXPECT_FALSE(r.built) << c.bits;
        EXPECT_EQ(r.status, c.code) << c.bits;
        EXPECT_EQ(r.function, c.function) << c.bits;
        EXPECT_EQ(r.file, "zelk_scalewidthcc") << c.bits;
        EXPECT_EQ(r.line, c.line) << c.bits;
        EXPECT_EQ(r.leaked, 0u) << c.bits;
    }
}

TEST(ScaleCC, NullInputAndZeroSizes)
{
    TestImage image{4, 4, 1, 8, std::vector<unsigned char>(16, 3)};
    auto r = zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
        // The three-argument call and the five-argument one further down check for null in
        // different places, so the reports name different functions.
        return zelk::ZELK_ScaleCC(m).engine(nullptr, 3, 3);
    });
    EXPECT_EQ(r.status, ZELK_Status::ERROR_ARGUMENT);
    EXPECT_EQ(r.function, "ZELK_ScaleUsingFixedReal::engine()");
    EXPECT_EQ(r.line, 34);
    r = zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
        return zelk::ZELK_ScaleCC(m).engine(nullptr, 3, 3, true, -1.0);
    });
    EXPECT_EQ(r.function, "ZELK_ScaleCC::engine()");
    EXPECT_EQ(r.line, 119);
    r = zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        // A zero width is caught when the width engine is initiated, and a zero height, in the
        // last case, when the height engine is.
        return zelk::ZELK_ScaleCC(m).engine(in, 0, 4);
    });
    EXPECT_EQ(r.status, ZELK_Status::ERROR_ARGUMENT);
    EXPECT_EQ(r.function, "ZELK_ScaleWidthEngine::initiate()");
    EXPECT_EQ(r.line, 56);
    EXPECT_EQ(r.leaked, 0u);
    r = zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_ScaleCC(m).engine(in, 4, 0);
    });
    EXPECT_EQ(r.function, "ZELK_ScaleHeightEngine::initiate()");
    EXPECT_EQ(r.line, 58);
}

TEST(ScaleCC, HugeOutputWidthIsRefusedBeforeAllocating)
{
    // 0x40000000 columns: the column table alone would leave 32 bits.
    TestImage image{4, 4, 1, 8, std::vector<unsigned char>(16, 3)};
    const auto r = zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        // Calls the width front end directly, so no height pass can refuse first. Even at 4 bytes
        // an entry, 2^30 entries would take 2^32 bytes, and a column entry holds an offset and
        // four weights.
        return zelk::ZELK_ScaleWidthCC(m).engine(in, 0x40000000u, true, -1.0);
    });
    EXPECT_FALSE(r.built);
    EXPECT_EQ(r.status, ZELK_Status::ERROR_ARGUMENT);
    EXPECT_EQ(r.function, "ZELK_ScaleWidthCCEngine::initiate()");
    EXPECT_EQ(r.line, 427);
    EXPECT_EQ(r.leaked, 0u);
}

TEST(ScaleCC, AllocationFailureSweep)
{
    // From 9 x 12 to 14 x 5 both dimensions change, so both passes are built and their allocations
    // join the sweep.
    TestImage image{9, 12, 3, 8, zelk_test::noise_bytes(9 * 12 * 3, 5)};
    const auto build = [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_ScaleCC(m).engine(in, 14, 5);
    };
    const auto clean = zelk_test::run_pipeline(image, build);
    // The undisturbed run has to succeed first. Otherwise a failure in the sweep could not be put
    // down to the allocation that was made to fail.
    ASSERT_EQ(clean.status, ZELK_Status::SUCCESS);
    // Source, buffers, both passes' tables and the sink all allocate.
    EXPECT_GT(zelk_test::expect_allocation_sweep(image, build, 200), 3u);
}

}  // namespace
