/*
 * Holds the two ends of a job: gathering the caller's image arguments into a DibSource, and taking
 * the status code out of the manager before it is cleared.
 */
#include "ostrel_frame.h"

namespace ostrel {

std::uint32_t finishFrame(zelk::ZELK_Manager& manager)
{
    const std::uint32_t code = manager.status().code();
    manager.clear();
    return code;
}

DibSource dibSource(const void* data, std::int32_t width, std::int32_t height,
                    std::int32_t bitsPerSample, std::int32_t samplesPerPixel, bool bgr)
{
    DibSource source;
    source.data = data;
    source.width = static_cast<std::uint32_t>(width);
    source.height = static_cast<std::uint32_t>(height);
    // Both factors become unsigned before the product, so odd input wraps instead of overflowing a
    // signed int; 8 x 3 gives 24.
    source.bitsPerPixel =
        static_cast<std::uint32_t>(bitsPerSample) * static_cast<std::uint32_t>(samplesPerPixel);
    source.bgr = bgr;
    return source;
}

DibSource dibSourceOf(const ScanImageParams& params)
{
    return dibSource(params.srcData, params.srcWidth, params.srcHeight, params.srcBitsPerSample,
                     params.srcSamplesPerPixel, params.sourceBgr != 0);
}

}  // namespace ostrel
