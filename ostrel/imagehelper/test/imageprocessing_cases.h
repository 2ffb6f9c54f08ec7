// The calls of the ImageProcessing tests: a case names the source (grey or colour rows of
// noise), the destination and every parameter the chain reads; a call holds the source rows
// and the destination rows the case describes inside a fence of guard bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "ostrel.h"
#include "ostrel_scanparams.h"
#include "zelk_samplenoise.h"

namespace ostrel_test {

using Bytes = std::vector<unsigned char>;

inline constexpr unsigned char GUARD = 0xC3;
inline constexpr std::size_t FENCE = 48;

inline std::size_t strideOf(std::uint32_t bpp, std::uint32_t width)
{
    return (std::size_t{bpp} * width + 31) / 32 * 4;
}

struct Case {
    const char* name;
    std::int32_t srcBpp, srcW, srcH, dpi;
    std::int32_t dstBits, dstSamples, dstW, dstH;
    std::int32_t contrast, brightness, threshold, diffusion;
    std::int32_t rotation, mirror, bgr;
    std::int32_t left, top, right, bottom, centre;
    std::int32_t toneSet = 0;
};

inline void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// The destination the call describes: rows of dstWidth pixels, or of dstHeight after a
// quarter turn.
inline std::size_t destinationBytes(const Case& c)
{
    const auto bpp = static_cast<std::uint32_t>(c.dstBits * c.dstSamples);
    const bool turned = c.rotation % 180 != 0;
    return strideOf(bpp, turned ? c.dstH : c.dstW) * (turned ? c.dstW : c.dstH);
}

// The call of a case over fenced source and destination memory.
struct Call {
    explicit Call(const Case& c)
        : src(strideOf(static_cast<std::uint32_t>(c.srcBpp), c.srcW) * c.srcH),
          dst(2 * FENCE + destinationBytes(c), GUARD)
    {
        src = zelk_test::noise_bytes(src.size(), static_cast<std::uint32_t>(c.srcW * 31 + c.dpi));
        p = ostrel_test::scanParams({src.data(), c.srcBpp == 24 ? 8 : c.srcBpp,
                                     c.srcBpp == 24 ? 3 : 1, c.srcW, c.srcH, c.dpi},
                                    {dst.data() + FENCE, c.dstBits, c.dstSamples, c.dstW, c.dstH,
                                     254});  // 1 mm is 10 pixels
        p.contrastIndex = c.contrast;
        p.brightnessIndex = c.brightness;
        p.thresholdIndex = c.threshold;
        p.errorDiffusion = c.diffusion;
        p.rotation = c.rotation;
        p.mirror = c.mirror;
        p.sourceBgr = c.bgr;
        p.marginLeft = c.left;
        p.marginTop = c.top;
        p.marginRight = c.right;
        p.marginBottom = c.bottom;
        p.marginCentre = c.centre;
        p.toneTableSet = c.toneSet;
    }
    Bytes rows() const { return Bytes(dst.begin() + FENCE, dst.end() - FENCE); }
    Bytes src;
    Bytes dst;
    ScanImageParams p{};
};

// The cases every chain test runs: each table type and resolution class, both sources, sizes
// kept, scaled up and down, odd sizes, rotations with and without mirror, margins alone,
// together, uneven, past the page and negative, brightness and contrast (name, source bpp w h
// dpi, destination bits samples w h, contrast brightness threshold diffusion, rotation mirror
// bgr, margins left top right bottom centre in millimetres at 254 dpi).
inline const std::vector<Case>& chainCases()
{
    static const std::vector<Case> cases{
        Case{"colour", 24, 13, 9, 300, 8, 3, 13, 9, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
        Case{"colourRgb", 24, 13, 9, 300, 8, 3, 13, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        Case{"colourBright", 24, 11, 7, 600, 8, 3, 11, 7, 2, -3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
        Case{"grey", 8, 13, 9, 239, 8, 1, 13, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        Case{"greyContrast", 8, 13, 9, 240, 8, 1, 13, 9, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        Case{"greyFlat", 8, 13, 9, 499, 8, 1, 13, 9, -5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        Case{"greyClass3", 8, 13, 9, 600, 8, 1, 13, 9, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        Case{"threshold", 8, 13, 9, 500, 1, 1, 13, 9, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        Case{"thresholdLow", 8, 37, 5, 601, 1, 1, 37, 5, 0, 0, -5, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        Case{"diffusion", 8, 13, 9, 300, 1, 1, 13, 9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        Case{"diffusionCurve", 8, 13, 9, 300, 1, 1, 13, 9, -2, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        Case{"scaleUp", 8, 7, 5, 300, 8, 1, 15, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        Case{"scaleDown", 24, 19, 17, 300, 8, 3, 8, 6, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
        Case{"one", 8, 1, 1, 300, 8, 1, 1, 1, 0, 0, 0, 0, 90, 1, 0, 0, 0, 0, 0, 0},
        Case{"twoByThree", 24, 2, 3, 300, 8, 3, 2, 3, 0, 0, 0, 0, 270, 0, 1, 0, 0, 0, 0, 0},
        Case{"sevenByFive", 8, 7, 5, 300, 1, 1, 7, 5, 0, 0, 0, 0, 180, 1, 0, 0, 0, 0, 0, 0},
        Case{"rotate90", 8, 13, 9, 300, 8, 1, 13, 9, 0, 0, 0, 0, 90, 0, 0, 0, 0, 0, 0, 0},
        Case{"rotate90Mirror", 24, 13, 9, 300, 8, 3, 13, 9, 0, 0, 0, 0, 90, 1, 1, 0, 0, 0, 0, 0},
        Case{"rotate180", 8, 13, 9, 300, 1, 1, 13, 9, 0, 0, 0, 1, 180, 0, 0, 0, 0, 0, 0, 0},
        Case{"rotate270Mirror", 8, 13, 9, 300, 1, 1, 13, 9, 0, 0, 0, 0, 270, 1, 0, 0, 0, 0, 0, 0},
        Case{"mirror", 8, 13, 9, 300, 8, 1, 13, 9, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
        Case{"margins", 8, 40, 50, 300, 8, 1, 40, 50, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1},
        Case{"marginsUneven", 24, 33, 41, 300, 8, 3, 33, 41, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0},
        Case{"marginsBinary", 8, 45, 31, 300, 1, 1, 45, 31, 0, 0, 0, 0, 90, 0, 0, 1, 0, 0, 0, 0},
        Case{"marginTop", 8, 20, 23, 300, 8, 1, 20, 23, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
        Case{"marginRight", 24, 21, 20, 300, 8, 3, 21, 20, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0},
        Case{"marginBottom", 8, 20, 31, 300, 1, 1, 20, 31, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0},
        Case{"marginCentre", 8, 20, 31, 300, 1, 1, 20, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        Case{"marginsPast", 8, 20, 20, 300, 8, 1, 20, 20, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 0, 0},
        Case{"marginsPastDown", 8, 20, 20, 300, 8, 1, 20, 20, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1},
        Case{"marginNegative", 24, 20, 20, 300, 8, 3, 20, 20, 0, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0},
        Case{"allRotatedErased",
             24,
             30,
             22,
             360,
             8,
             3,
             27,
             25,
             1,
             1,
             0,
             0,
             270,
             1,
             1,
             1,
             1,
             0,
             0,
             1},
        Case{"depthMismatch", 24, 9, 6, 300, 2, 4, 9, 6, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
        Case{"greyToColour", 8, 9, 6, 300, 8, 3, 9, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    return cases;
}

}  // namespace ostrel_test
