// The decisions of the post-processing chain: which stages run for which parameters and image,
// in which order, with which tables, kernels, levels and angles. The operators are stand-ins
// that record their call and pass the image on, so every call runs the whole job and writes the
// rows back; an operator that gives null stops the chain and fails the call.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chain_teststages.h"
#include "dib_rows.h"
#include "ostrel_jobs.h"
#include "ostrel_scanparams.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_pipelinetest.h"

namespace {

using zelk::ZELK_Engine;
using zelk::ZELK_Manager;
using Log = std::vector<std::string>;
using Bytes = std::vector<unsigned char>;

Log& calls()
{
    static Log log;
    return log;
}

std::string n(double v)
{
    return std::to_string(v).substr(0, 7);
}

// Which tone curve a table starts with, by its entries 32 of block 0 and block 1.
std::string curveName(const unsigned char* t)
{
    const auto name = [](unsigned char v) {
        switch (v) {
        case 0x14:
            return "A";
        case 0x1a:
            return "B";
        case 0x16:
            return "C";
        case 0x1f:
            return "D";
        case 0x20:
            return "I";
        default:
            return "?";
        }
    };
    return std::string(name(t[32])) + name(t[256 + 32]);
}

const char* failAt = "";

ZELK_Engine* pass(const std::string& call, ZELK_Engine* image)
{
    calls().push_back(call);
    return call.rfind(failAt, 0) == 0 && *failAt != '\0' ? nullptr : image;
}

const ostrel::ChainOperators RECORDING{
    [](ZELK_Manager*, ZELK_Engine* i, std::uint32_t w, std::uint32_t h) {
        return pass("scale " + std::to_string(w) + "x" + std::to_string(h), i);
    },
    [](ZELK_Manager*, ZELK_Engine* i) { return pass("grey", i); },
    [](ZELK_Manager*, ZELK_Engine* i, const unsigned char* t) {
        return pass("tone " + curveName(t), i);
    },
    [](ZELK_Manager*, ZELK_Engine* i, const double* k) { return pass("filter " + n(k[12]), i); },
    [](ZELK_Manager*, ZELK_Engine* i, const unsigned char* t) {
        return pass("curve " + std::to_string(t[0]) + " " + std::to_string(t[255]), i);
    },
    [](ZELK_Manager*, ZELK_Engine* i) { return pass("diffusion", i); },
    [](ZELK_Manager*, ZELK_Engine* i, std::uint8_t level) {
        return pass("threshold " + std::to_string(level), i);
    },
    [](ZELK_Manager* m, const zelk::ZELK_Header& h, std::uint32_t v) {
        calls().push_back("constant " + std::to_string(v) + " " + std::to_string(h.width) + "x" +
                          std::to_string(h.height));
        return ostrel_test::constantImage(m, h, v);
    },
    [](ZELK_Manager*, ZELK_Engine* i, std::int32_t angle) {
        return pass("rotate " + std::to_string(angle), i);
    },
    [](ZELK_Manager*, ZELK_Engine* i) { return pass("mirror", i); }};

ZELK_Engine* recordingChain(ostrel::CImageProcessor& w, ZELK_Manager* m, ZELK_Engine* source,
                            const ScanImageParams& p)
{
    return ostrel::runPostProcessingChain(w, m, source, p, RECORDING);
}

// A page of 9 x 6 in caller rows, 24 or 8 bits per pixel.
struct Page {
    explicit Page(std::uint32_t bpp) : bpp(bpp), stride(ostrel::dibStride64(bpp, 9))
    {
        for (std::size_t i = 0; i < src.size(); ++i)
            src[i] = static_cast<unsigned char>(i * 29 + 3);
    }
    std::uint32_t bpp;
    std::size_t stride;
    Bytes src = Bytes(stride * 6);
    Bytes dst = Bytes(stride * 6, 0x5A);
    // The bytes of each row that hold pixels.
    Bytes used(const Bytes& rows) const
    {
        Bytes out;
        for (std::size_t y = 0; y < 6; ++y)
            out.insert(out.end(), rows.begin() + y * stride,
                       rows.begin() + y * stride + 9 * bpp / 8);
        return out;
    }
    ScanImageParams params()
    {
        const auto samples = static_cast<std::int32_t>(bpp / 8);
        ScanImageParams p = ostrel_test::scanParams({src.data(), 8, samples, 9, 6, 300},
                                                    {dst.data(), 8, samples, 9, 6, 254});
        p.sourceBgr = 1;
        return p;
    }
};

class ChainDecisions : public zelk_test::PipelineTest {
protected:
    void SetUp() override
    {
        calls().clear();
        failAt = "";
    }
    Log run(const ScanImageParams& p, std::int32_t want = 1)
    {
        ostrel::CImageProcessor wrapper;
        EXPECT_EQ(ostrel::imageProcessingJob(manager(), wrapper, p, recordingChain), want);
        return calls();
    }
};

TEST_F(ChainDecisions, ColourKeepsItsChannels)
{
    Page page(24);
    EXPECT_EQ(run(page.params()), (Log{"tone CI", "filter 0.91517"}));
    EXPECT_EQ(page.used(page.dst), page.used(page.src)) << "the stand-ins pass the rows through";
    calls().clear();
    ScanImageParams second = page.params();
    second.toneTableSet = 1;
    second.srcResolution = 400;
    EXPECT_EQ(run(second), (Log{"tone DI", "filter 2.12958"}));
}

TEST_F(ChainDecisions, OneSampleOutputOfColourGoesGreyFirst)
{
    Page page(24);
    ScanImageParams p = page.params();
    p.dstSamplesPerPixel = 1;
    p.srcResolution = 601;
    // The stand-in keeps three channels, too many for the grey rows: nothing is written.
    EXPECT_EQ(run(p, 0), (Log{"grey", "tone BB", "filter 3.07584"}));
}

TEST_F(ChainDecisions, ANewSizeIsScaledFirst)
{
    Page page(8);
    ScanImageParams p = page.params();
    p.dstWidth = 9;
    p.dstHeight = 7;
    // The stand-in keeps the size, so the rows are written at the source's.
    EXPECT_EQ(run(p), (Log{"scale 9x7", "tone BB", "filter 0.91517"}));
}

TEST_F(ChainDecisions, NoScalerForADestinationNoImageFits)
{
    Page page(8);
    struct Case {
        std::int32_t w, h, bits;
        bool scaled;
    };
    // 8 bits: 100,000,000 x 50 bytes leave 32 bits. 1 bit: 12,500,000 x 50 bytes fit, and the
    // 0x7FFFFFFF square fits neither way round.
    for (const Case& c : {Case{100000000, 50, 8, false}, Case{50, 100000000, 8, false},
                          Case{100000000, 50, 1, true}, Case{0x7FFFFFFF, 0x7FFFFFFF, 1, false}}) {
        calls().clear();
        page.dst.assign(page.dst.size(), 0x5A);
        ScanImageParams p = page.params();
        p.dstWidth = c.w;
        p.dstHeight = c.h;
        p.dstBitsPerSample = c.bits;
        const std::string scale = "scale " + std::to_string(c.w) + "x" + std::to_string(c.h);
        // The stand-ins keep the 9 x 6 page, so a call that scales writes it and succeeds.
        const Log log = run(p, c.scaled ? 1 : 0);
        EXPECT_EQ(!log.empty() && log.front() == scale, c.scaled) << scale << " " << c.bits;
        if (!c.scaled)
            EXPECT_EQ(page.dst, Bytes(page.stride * 6, 0x5A)) << scale;
    }
}

TEST_F(ChainDecisions, ThresholdOutputSkipsBrightnessAndContrast)
{
    Page page(8);
    ScanImageParams p = page.params();
    p.dstBitsPerSample = 1;
    p.contrastIndex = 3;
    p.brightnessIndex = -2;
    // The stand-ins keep 8 bits, too many for the 1-bit rows: nothing is written.
    EXPECT_EQ(run(p, 0), (Log{"tone II", "filter 0.91517", "threshold 120"}));
    calls().clear();
    p.thresholdIndex = -5;
    EXPECT_EQ(run(p, 0).back(), "threshold 200");
}

TEST_F(ChainDecisions, DiffusionOutputGetsTheCurveThenDiffuses)
{
    Page page(8);
    ScanImageParams p = page.params();
    p.dstBitsPerSample = 1;
    p.errorDiffusion = 1;
    p.contrastIndex = -5;
    EXPECT_EQ(run(p, 0), (Log{"tone AA", "filter 0.91517", "curve 165 185", "diffusion"}));
}

TEST_F(ChainDecisions, TheCurveRunsWhenEitherStepIsSet)
{
    Page page(24);
    ScanImageParams p = page.params();
    p.brightnessIndex = 5;
    p.contrastIndex = 5;
    EXPECT_EQ(run(p).back(), "curve 0 255");
    calls().clear();
    p.contrastIndex = 0;  // e = tan 45 degrees: entry i is i + 100, up to 255
    EXPECT_EQ(run(p), (Log{"tone CI", "filter 0.91517", "curve 100 255"}));
}

TEST_F(ChainDecisions, ColourOutputIsNeverBinarised)
{
    Page page(24);
    ScanImageParams p = page.params();
    p.dstBitsPerSample = 1;
    p.dstSamplesPerPixel = 1;
    // Grey comes first, but the stand-in keeps three channels, so nothing binarises (and the
    // colour rows do not fit the 1-bit destination).
    EXPECT_EQ(run(p, 0), (Log{"grey", "tone II", "filter 0.91517"}));
}

TEST_F(ChainDecisions, RotationWithoutMirrorTurnsTheOtherWay)
{
    Page page(8);
    ScanImageParams p = page.params();
    p.rotation = 90;
    EXPECT_EQ(run(p).back(), "rotate 270");
    calls().clear();
    p.mirror = 1;
    const Log mirrored = run(p);
    EXPECT_EQ(Log(mirrored.end() - 2, mirrored.end()), (Log{"rotate 90", "mirror"}));
    calls().clear();
    p.rotation = 0;
    EXPECT_EQ(run(p).back(), "mirror");
}

TEST_F(ChainDecisions, EdgeEraseBuildsAWhiteMaskWithTwoBoxes)
{
    Page page(8);
    ScanImageParams p = page.params();
    p.marginLeft = 0;
    p.marginTop = 0;
    p.marginCentre = 0;
    p.marginRight = 0;
    p.marginBottom = 0;
    EXPECT_EQ(run(p).size(), 2u) << "no margins, no erase";
    calls().clear();
    p.dstResolution = 254;  // 1 mm is 10 pixels: beyond the page, so one column stays
    p.marginRight = 1;
    const Log log = run(p);
    EXPECT_EQ(Log(log.begin() + 2, log.end()), (Log{"constant 255 9x6", "constant 0 1x3"}));
    // Column 4 of every row stays, the rest is white.
    for (std::size_t y = 0; y < 6; ++y) {
        for (std::size_t x = 0; x < 9; ++x)
            EXPECT_EQ(page.dst[y * page.stride + x], x == 4 ? page.src[y * page.stride + x] : 255)
                << x << ", " << y;
    }
}

TEST_F(ChainDecisions, AnOperatorThatGivesNullStopsTheChain)
{
    Page page(8);
    ScanImageParams p = page.params();
    p.mirror = 1;
    failAt = "filter";
    EXPECT_EQ(run(p, 0), (Log{"tone BB", "filter 0.91517"}));
    EXPECT_EQ(page.dst, Bytes(page.dst.size(), 0x5A)) << "nothing written";
}

}  // namespace

// ---- the destination the caller described -------------------------------------------------

namespace {

// 9 x 6 source rows of bpp bits and destination rows of dstBits x dstSamples for dstWidth x
// dstHeight, the destination inside a fence of guard bytes.
struct SizedCall {
    SizedCall(std::uint32_t bpp, std::int32_t dstBits, std::int32_t dstSamples,
              std::int32_t dstWidth = 9, std::int32_t dstHeight = 6)
        : page(bpp), dstBytes(ostrel::dibStride64(static_cast<std::uint32_t>(dstBits * dstSamples),
                                                  static_cast<std::uint32_t>(dstWidth)) *
                              static_cast<std::size_t>(dstHeight)),
          fenced(dstBytes + 2 * FENCE, 0xA5)
    {
        p = page.params();
        p.dstData = fenced.data() + FENCE;
        p.dstBitsPerSample = dstBits;
        p.dstSamplesPerPixel = dstSamples;
        p.dstWidth = dstWidth;
        p.dstHeight = dstHeight;
    }
    static constexpr std::size_t FENCE = 64;
    bool untouched() const { return fenced == Bytes(fenced.size(), 0xA5); }
    bool fenceIntact() const
    {
        return Bytes(fenced.begin(), fenced.begin() + FENCE) == Bytes(FENCE, 0xA5) &&
               Bytes(fenced.end() - FENCE, fenced.end()) == Bytes(FENCE, 0xA5);
    }
    Page page;
    std::size_t dstBytes;
    Bytes fenced;
    ScanImageParams p{};
};

}  // namespace

// Field combinations the tables accept but no stage turns into the destination's depth: the
// chain's 24-bit rows would not fit an 8-bit (2 x 4) or a 3-bit (1 x 3) destination.
TEST_F(ChainDecisions, AnImageLargerThanTheDestinationIsNotWritten)
{
    for (const auto& [bits, samples] : {std::pair{2, 4}, std::pair{1, 3}, std::pair{4, 2}}) {
        SizedCall call(24, bits, samples);
        EXPECT_EQ(run(call.p, 0).size(), 2u) << bits << " x " << samples;
        EXPECT_TRUE(call.untouched()) << bits << " x " << samples;
        calls().clear();
    }
    // A quarter turn exchanges the destination's sizes: 6 rows of 9 grey pixels hold 72 bytes
    // either way. The stand-in threshold keeps 8 bits, whose 72 bytes do not fit 1-bit rows.
    SizedCall turned(8, 8, 1);
    turned.p.rotation = 90;
    EXPECT_EQ(run(turned.p).back(), "rotate 270");
    EXPECT_TRUE(turned.fenceIntact());
    calls().clear();
    SizedCall binary(8, 1, 1);
    binary.p.rotation = 270;
    EXPECT_EQ(run(binary.p, 0).back(), "rotate 90");
    EXPECT_TRUE(binary.untouched());
}

// A grey image for a 24-bit destination writes less than the destination holds, and is written.
TEST_F(ChainDecisions, AGreyImageForAColourDestinationIsWritten)
{
    SizedCall call(8, 8, 3);
    run(call.p);
    EXPECT_TRUE(call.fenceIntact());
    const Bytes rows(call.fenced.begin() + SizedCall::FENCE, call.fenced.end() - SizedCall::FENCE);
    for (std::size_t y = 0; y < 6; ++y)
        EXPECT_EQ(Bytes(rows.begin() + y * 12, rows.begin() + y * 12 + 9),
                  Bytes(call.page.src.begin() + y * 12, call.page.src.begin() + y * 12 + 9));
}
