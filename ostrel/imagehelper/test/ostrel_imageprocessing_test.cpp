// ImageProcessing from call to result through the loaded library, against the stage-by-stage
// reference (imageprocessing_reference.h): every table type at every resolution-class
// boundary with both tone-table sets, grey and colour sources, and the chain cases whose
// result does not depend on the clock (the smooth tone curve of brightness and contrast seeds
// its dither from the library's own clock; those cases run in process with the clock fixed,
// imageprocessing_stages_test.cpp). Source and destination rows lie inside guard bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "imageprocessing_cases.h"
#include "imageprocessing_reference.h"
#include "ostrel.h"
#include "ostrel_library.h"
#include "zelk_samplenoise.h"

namespace {

using ostrel_test::Bytes;
using ostrel_test::Call;
using ostrel_test::Case;
using ostrel_test::FENCE;
using ostrel_test::GUARD;

ostrel_test::OstrelLibrary& library()
{
    static ostrel_test::OstrelLibrary loaded(ostrel_LIBRARY_PATH);
    return loaded;
}

void expectReference(const Case& c)
{
    ASSERT_TRUE(library().loaded()) << library().error();
    Call call(c);
    const Bytes source = call.src;
    const ostrel_test::Expected want =
        ostrel_test::expectedImageProcessing(call.p, call.rows(), ostrel_test::libraryColour());
    EXPECT_EQ(library().imageProcessing(&call.p), want.result) << c.name;
    EXPECT_EQ(call.rows(), want.dst) << c.name;
    EXPECT_EQ(Bytes(call.dst.begin(), call.dst.begin() + FENCE), Bytes(FENCE, GUARD)) << c.name;
    EXPECT_EQ(Bytes(call.dst.end() - FENCE, call.dst.end()), Bytes(FENCE, GUARD)) << c.name;
    EXPECT_EQ(call.src, source) << c.name << ": source rows changed";
}

class ImageProcessingExport : public testing::TestWithParam<Case> {};

TEST_P(ImageProcessingExport, GivesTheReferenceRows)
{
    expectReference(GetParam());
}

// Every table type and source at the resolution-class boundaries, with either tone set.
std::vector<Case> tableCases()
{
    struct Output {
        const char* name;
        std::int32_t bits, samples, diffusion;
    };
    const Output outputs[] = {
        {"threshold", 1, 1, 0}, {"diffusion", 1, 1, 1}, {"grey", 8, 1, 0}, {"colour", 8, 3, 0}};
    static std::vector<std::string> names;
    std::vector<Case> cases;
    for (const Output& o : outputs)
        for (const std::int32_t dpi : {239, 240, 499, 500, 600, 601})
            for (const std::int32_t set : {0, 1})
                for (const std::int32_t srcBpp : {8, 24}) {
                    if (o.samples == 3 && srcBpp == 8)
                        continue;
                    names.push_back(std::string(o.name) + (srcBpp == 8 ? "FromGrey" : "") +
                                    std::to_string(dpi) + "Set" + std::to_string(set));
                    Case c{nullptr,
                           srcBpp,
                           11,
                           7,
                           dpi,
                           o.bits,
                           o.samples,
                           11,
                           7,
                           0,
                           0,
                           0,
                           o.diffusion,
                           0,
                           0,
                           srcBpp == 24 ? 1 : 0,
                           0,
                           0,
                           0,
                           0,
                           0};
                    c.toneSet = set;
                    cases.push_back(c);
                }
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i].name = names[i].c_str();
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Tables, ImageProcessingExport, testing::ValuesIn(tableCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

std::vector<Case> clockFreeCases()
{
    std::vector<Case> cases;
    for (const Case& c : ostrel_test::chainCases())
        if (c.contrast == 0 && c.brightness == 0)
            cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Chain, ImageProcessingExport, testing::ValuesIn(clockFreeCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// Sources the tone stage cannot take (1 and 16 bits per sample; 48 bits) and rows without a
// layout (32 bits) fail with nothing written.
TEST(ImageProcessingExportFailures, SourcesOutsideTheToneStageWriteNothing)
{
    for (const auto& [bits, samples] :
         {std::pair{1, 1}, std::pair{16, 1}, std::pair{16, 3}, std::pair{8, 4}}) {
        Case c{"depth", 8, 13, 9, 300, 8, 1, 13, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        Call call(c);
        const std::size_t stride = ostrel_test::strideOf(bits * samples, 13);
        Bytes src = zelk_test::noise_bytes(stride * 9, 5);
        call.p.srcData = src.data();
        call.p.srcBitsPerSample = bits;
        call.p.srcSamplesPerPixel = samples;
        EXPECT_EQ(library().imageProcessing(&call.p), 0) << bits << " x " << samples;
        EXPECT_EQ(call.dst, Bytes(call.dst.size(), GUARD)) << bits << " x " << samples;
    }
    EXPECT_EQ(library().imageProcessing(nullptr), 0);
}

}  // namespace
