// ostrel_jobs.h - the jobs behind the five pipeline exports, each following the frame of
// ostrel_frame.h over the manager it is given. The stages between source and sink are
// arguments, so that the exports run the library's chains and tests can run their own; each
// library stage below builds on its operator's front end and fails cleanly (null, or false)
// while that operator is not part of the library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cimageclip.h"
#include "cimageprocessor.h"
#include "cimagescalebase.h"
#include "csegmentation.h"
#include "imageprocessing_chain.h"
#include "ostrel.h"
#include "ostrel_frame.h"
#include "zelk_cropandrotate.h"

namespace ostrel {

// ImageProcessing: the post-processing chain from the source to the image the sink writes.
using ProcessingChain = zelk::ZELK_Engine* (*)(CImageProcessor& wrapper,
                                               zelk::ZELK_Manager* manager,
                                               zelk::ZELK_Engine* source,
                                               const ScanImageParams& params);
zelk::ZELK_Engine* postProcessingChain(CImageProcessor& wrapper, zelk::ZELK_Manager* manager,
                                       zelk::ZELK_Engine* source, const ScanImageParams& params);

// The operators the post-processing chain applies, each given the image so far and returning
// the next image or null. The library's are the front ends of the operators; tests give their
// own to follow the chain's decisions.
struct ChainOperators {
    // To width x height by cubic convolution.
    zelk::ZELK_Engine* (*scale)(zelk::ZELK_Manager*, zelk::ZELK_Engine*, std::uint32_t width,
                                std::uint32_t height);
    // Colour to grey.
    zelk::ZELK_Engine* (*grey)(zelk::ZELK_Manager*, zelk::ZELK_Engine*);
    // The tone curve: table holds one block of 256 entries per channel of the image.
    zelk::ZELK_Engine* (*tone)(zelk::ZELK_Manager*, zelk::ZELK_Engine*, const unsigned char* table);
    // The 5 x 5 filter with the 25 coefficients, row by row.
    zelk::ZELK_Engine* (*filter)(zelk::ZELK_Manager*, zelk::ZELK_Engine*, const double* kernel);
    // The brightness and contrast curve: one block of 256 entries per channel.
    zelk::ZELK_Engine* (*brightnessContrast)(zelk::ZELK_Manager*, zelk::ZELK_Engine*,
                                             const unsigned char* table);
    zelk::ZELK_Engine* (*errorDiffusion)(zelk::ZELK_Manager*, zelk::ZELK_Engine*);
    zelk::ZELK_Engine* (*threshold)(zelk::ZELK_Manager*, zelk::ZELK_Engine*, std::uint8_t level);
    // A constant image of a header, every channel the value (edge erase).
    ConstantImage constant;
    // By angle degrees clockwise, a multiple of 90.
    zelk::ZELK_Engine* (*rotate)(zelk::ZELK_Manager*, zelk::ZELK_Engine*, std::int32_t angle);
    zelk::ZELK_Engine* (*mirror)(zelk::ZELK_Manager*, zelk::ZELK_Engine*);
};
// The library's operators.
const ChainOperators& libraryChainOperators();
// The chain over the given operators (postProcessingChain uses the library's).
zelk::ZELK_Engine* runPostProcessingChain(CImageProcessor& wrapper, zelk::ZELK_Manager* manager,
                                          zelk::ZELK_Engine* source, const ScanImageParams& params,
                                          const ChainOperators& operators);
// 1 when the recorded status is SUCCESS and the sink was built, else 0. The sink is not built
// (0, nothing written) when the chain's image would not fit the destination the caller
// described (fitsDestination).
std::int32_t imageProcessingJob(zelk::ZELK_Manager& manager, CImageProcessor& wrapper,
                                const ScanImageParams& params, ProcessingChain chain);

// ImageZoomed: the scaling stage is the wrapper's scale. The byte count of the scaled image
// (destination stride x height), computed before the sink runs; 0 without source or scaled
// image, or when that count leaves 32 bits.
std::int32_t imageZoomedJob(zelk::ZELK_Manager& manager, CImageScaleBase& wrapper,
                            const ScanImageParams& params);

// ImageClip: the window of the source that the crop stage cuts out.
struct ClipWindow {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
using ClipStage = zelk::ZELK_Engine* (*)(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* source,
                                         const ClipWindow& window);
zelk::ZELK_Engine* cropStage(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* source,
                             const ClipWindow& window);
// OSTREL_S_OK when the recorded status is SUCCESS and the sink was built, else OSTREL_E_FAIL.
// The window origin is clamped into the source first (see the .cpp).
std::int32_t imageClipJob(zelk::ZELK_Manager& manager, CImageClip& wrapper, const DibSource& source,
                          void* dst, ClipWindow window, ClipStage crop);

// ClipDeskewImage: one region as Segmentation reports it.
struct DeskewRegion {
    ClipWindow box;
    std::int32_t topCornerOffset = 0;
    std::int32_t leftCornerOffset = 0;
};
using DeskewStage = zelk::ZELK_Engine* (*)(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* source,
                                           const DeskewRegion& region);
zelk::ZELK_Engine* cropAndRotateStage(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* source,
                                      const DeskewRegion& region);
// As imageClipJob; *outWidth and *outHeight receive the size of the image written, or the
// source size when none was built. Only the box's part of the source is read: the stage gets
// that window with the region moved into it (see the .cpp). Without either of them (the other still receives the source
// size) the call fails before anything is built.
std::int32_t clipDeskewImageJob(zelk::ZELK_Manager& manager, CImageClip& wrapper,
                                const DibSource& source, void* dst, const DeskewRegion& region,
                                DeskewStage deskew, std::int32_t* outWidth,
                                std::int32_t* outHeight);

// Segmentation: the analysis of the source; true when its filter was built, with *count and
// *regions filled.
using SegmentationStage = bool (*)(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* source,
                                   std::int32_t* count, ScanRegion** regions);
// The library's: the segmentation filter with its option for 75 dpi; the regions it finds go to
// the caller in task memory (none when there is none to have).
bool segmentationStage(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* source, std::int32_t* count,
                       ScanRegion** regions);
// The result element of one region record: each field read as an unsigned 32-bit number (so
// an empty record has width and height 0, a negative offset appears as itself plus 2^32).
ScanRegion scanRegionOf(const zelk::ZELK_CropAndRotate::Param& region);
// The task memory for n regions: *regions receives it and *count n; without memory (or with
// n 0, or a count or size that leaves 32 bits) both stay 0 / null. Answers *regions.
ScanRegion* allocateRegions(std::size_t n, std::int32_t* count, ScanRegion** regions);
// OSTREL_E_FAIL when no source or no filter could be built, when count or regions is null, or
// when the analysis threw (then *count is 0 and an array already handed out is freed), else
// OSTREL_S_OK.
std::int32_t segmentationJob(zelk::ZELK_Manager& manager, CSegmentation& wrapper,
                             const DibSource& source, std::int32_t* count, ScanRegion** regions,
                             SegmentationStage analyse);

}  // namespace ostrel
