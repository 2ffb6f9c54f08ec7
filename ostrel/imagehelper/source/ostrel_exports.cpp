// The seven exports of the library. Each one is a thin entry that puts its wrapper and the
// call's manager on the stack and hands its arguments to the job that does the work
// (ostrel_jobs.h), through the one exception barrier of ostrel_frame.h. Null pointers the caller
// passes where a record or a result belongs fail the call instead of being followed.
#include "ostrel.h"

#include "cimagescalecubicconvolution.h"
#include "mash_decoder.h"
#include "ostrel_jobs.h"

using ostrel::dibSource;
using ostrel::exportBarrier;

extern "C" {

// The answer is a flag, 1 for success and 0 for failure, so a null record and a caught exception
// both give 0.
OSTREL_API int32_t OSTREL_CALL ImageProcessing(const ScanImageParams* params)
{
    if (params == nullptr)
        return 0;
    return exportBarrier(0, [&] {
        // The wrapper is declared before the manager, and locals end in reverse order, so it
        // outlives the manager and whatever the manager still holds, also when an exception
        // unwinds the body. The other pipeline exports keep the same order.
        ostrel::CImageProcessor wrapper;
        ostrel::FrameManager manager;
        return ostrel::imageProcessingJob(manager, wrapper, *params, ostrel::postProcessingChain);
    });
}

OSTREL_API int32_t OSTREL_CALL GetDefaultThreshold(void)
{
    // Returning a constant cannot throw, so this export needs no barrier, wrapper or manager.
    return 195;
}

// The result is the byte count of the scaled image, not a flag, which leaves 0 as the one failure
// answer.
OSTREL_API int32_t OSTREL_CALL ImageZoomed(const ScanImageParams* params)
{
    if (params == nullptr)
        return 0;
    return exportBarrier(0, [&] {
        ostrel::CImageScaleCubicConvolution wrapper;
        ostrel::FrameManager manager;
        return ostrel::imageZoomedJob(manager, wrapper, *params);
    });
}

OSTREL_API int32_t OSTREL_CALL Segmentation(const ScanImageParams* params, int32_t* count,
                                            ScanRegion** regions)
{
    // Each result is cleared on its own before the joint null check, so a caller who passes a null
    // params still finds a count of 0 and a null array.
    if (count != nullptr)
        *count = 0;
    if (regions != nullptr)
        *regions = nullptr;
    if (params == nullptr || count == nullptr || regions == nullptr)
        return OSTREL_E_FAIL;
    return exportBarrier(OSTREL_E_FAIL, [&] {
        ostrel::CSegmentation wrapper;
        ostrel::FrameManager manager;
        // The bgr argument is fixed to true here, so the record's sourceBgr has no effect on this
        // call, unlike in dibSourceOf.
        return ostrel::segmentationJob(manager, wrapper,
                                       dibSource(params->srcData, params->srcWidth,
                                                 params->srcHeight, params->srcBitsPerSample,
                                                 params->srcSamplesPerPixel, true),
                                       count, regions, ostrel::segmentationStage);
    });
}

OSTREL_API int32_t OSTREL_CALL ClipDeskewImage(const void* src, int32_t width, int32_t height,
                                               int32_t bitsPerSample, int32_t samplesPerPixel,
                                               void* dst, int32_t x, int32_t y, int32_t clipWidth,
                                               int32_t clipHeight, int32_t topCornerOffset,
                                               int32_t leftCornerOffset, int32_t* outWidth,
                                               int32_t* outHeight)
{
    // Nothing is checked before the barrier: null size pointers go through to clipDeskewImageJob,
    // which fails the call when either is missing and still gives the source size to the other.
    return exportBarrier(OSTREL_E_FAIL, [&] {
        ostrel::CImageClip wrapper;
        ostrel::FrameManager manager;
        ostrel::DeskewRegion region;
        region.box = {x, y, clipWidth, clipHeight};
        region.topCornerOffset = topCornerOffset;
        region.leftCornerOffset = leftCornerOffset;
        return ostrel::clipDeskewImageJob(
            manager, wrapper, dibSource(src, width, height, bitsPerSample, samplesPerPixel, true),
            dst, region, ostrel::cropAndRotateStage, outWidth, outHeight);
    });
}

OSTREL_API int32_t OSTREL_CALL ImageClip(const void* src, int32_t width, int32_t height,
                                         int32_t bitsPerSample, int32_t samplesPerPixel, void* dst,
                                         int32_t x, int32_t y, int32_t clipWidth,
                                         int32_t clipHeight)
{
    return exportBarrier(OSTREL_E_FAIL, [&] {
        ostrel::CImageClip wrapper;
        ostrel::FrameManager manager;
        // The window is passed by value, so the job clamps its origin in a copy of its own.
        return ostrel::imageClipJob(
            manager, wrapper, dibSource(src, width, height, bitsPerSample, samplesPerPixel, true),
            dst, {x, y, clipWidth, clipHeight}, ostrel::cropStage);
    });
}

OSTREL_API int32_t OSTREL_CALL Decode(const void* src, void* dst, uint32_t srcBytes)
{
    // Decoding builds no pipeline, so there is no wrapper or manager; the decoder's own result is
    // returned unchanged unless it throws.
    return exportBarrier(OSTREL_E_FAIL, [&] { return ostrel::mashDecode(src, dst, srcBytes); });
}

}  // extern "C"
