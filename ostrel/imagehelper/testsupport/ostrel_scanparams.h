// Test support: the export parameter record built from its parts, every other field zero.
//
//   ScanImageParams p = ostrel_test::scanParams({src, 8, 3, w, h, 300}, {dst, 8, 3, w, h, 254});
//   p.sourceBgr = 1;                                        // then whatever the case sets
//   ScanImageParams m = ostrel_test::marginParams(l, t, r, b, centre);   // 254 dpi: 1 mm is 10
//                                                                          pixels
#pragma once

#include <cstdint>

#include "ostrel.h"

namespace ostrel_test {

// One side of the record: its rows and their format (resolution in dots per inch, 0 for none).
struct ScanPlane {
    const void* data;
    std::int32_t bitsPerSample;
    std::int32_t samplesPerPixel;
    std::int32_t width;
    std::int32_t height;
    std::int32_t resolution = 0;
};

inline ScanImageParams scanParams(const ScanPlane& source, const ScanPlane& destination)
{
    ScanImageParams p{};
    p.srcData = source.data;
    p.srcBitsPerSample = source.bitsPerSample;
    p.srcSamplesPerPixel = source.samplesPerPixel;
    p.srcWidth = source.width;
    p.srcHeight = source.height;
    p.srcResolution = source.resolution;
    p.dstData = const_cast<void*>(destination.data);
    p.dstBitsPerSample = destination.bitsPerSample;
    p.dstSamplesPerPixel = destination.samplesPerPixel;
    p.dstWidth = destination.width;
    p.dstHeight = destination.height;
    p.dstResolution = destination.resolution;
    return p;
}

// Only the edge-erase margins (millimetres) and the destination's resolution.
inline ScanImageParams marginParams(std::int32_t left, std::int32_t top, std::int32_t right,
                                    std::int32_t bottom, std::int32_t centre,
                                    std::int32_t dpi = 254)
{
    ScanImageParams p{};
    p.dstResolution = dpi;
    p.marginLeft = left;
    p.marginTop = top;
    p.marginRight = right;
    p.marginBottom = bottom;
    p.marginCentre = centre;
    return p;
}

}  // namespace ostrel_test
