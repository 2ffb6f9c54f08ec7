// The scan post-processing chain of ImageProcessing, stage by stage (each given the image so
// far, none built once it is null):
//
//   scale -> grey -> tone curve -> 5 x 5 filter -> brightness and contrast -> binarise
//         -> edge erase -> rotate by a multiple of 90 degrees -> vertical mirror
//
// A stage whose operator the library does not have yet returns null, so the chain stops there
// and the call fails (the sink is never built) instead of writing an image that skipped it.
#include "chain_tables.h"
#include "dib_pipeline.h"
#include "imageprocessing_chain.h"
#include "ostrel_jobs.h"
#include "zelk_branch.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_mirrory.h"
#include "zelk_or.h"
#include "zelk_overwrite.h"
#include "zelk_scalecc.h"

namespace ostrel {

namespace {

using zelk::ZELK_Engine;
using zelk::ZELK_Manager;

struct Chain {
    CImageProcessor& wrapper;
    ZELK_Manager* manager;
    const ScanImageParams& params;
};

bool oneBitOutput(const ScanImageParams& params)
{
    return params.dstBitsPerSample == 1 && params.dstSamplesPerPixel == 1;
}

ZELK_Engine* scaleStage(const Chain& chain, ZELK_Engine* image)
{
    const ScanImageParams& p = chain.params;
    if (p.srcWidth == p.dstWidth && p.srcHeight == p.dstHeight)
        return image;
    return zelk::ZELK_ScaleCC(chain.manager)
        .engine(image, static_cast<std::uint32_t>(p.dstWidth),
                static_cast<std::uint32_t>(p.dstHeight));
}

// Colour to grey needs the colour-space conversion, not in the library yet.
ZELK_Engine* greyStage(const Chain& chain, ZELK_Engine* image)
{
    if (image->header()->channels != 3 || chain.params.dstSamplesPerPixel != 1)
        return image;
    return nullptr;
}

// The tone curve is applied through YCbCr with a lookup table; neither is in the library yet.
ZELK_Engine* toneStage(const Chain&, ZELK_Engine*)
{
    return nullptr;
}

// The 5 x 5 filter needs the convolution, not in the library yet.
ZELK_Engine* filterStage(const Chain&, ZELK_Engine*)
{
    return nullptr;
}

// The brightness and contrast curve is applied by the smooth tone curve, not in the library
// yet.
ZELK_Engine* brightnessContrastStage(const Chain& chain, ZELK_Engine* image)
{
    const ScanImageParams& p = chain.params;
    if (oneBitOutput(p) && p.errorDiffusion == 0)
        return image;
    const std::int16_t contrast = contrastStepFor(chain.wrapper, p.contrastIndex);
    const std::int16_t brightness = brightnessStepFor(chain.wrapper, p.brightnessIndex);
    if (contrast == 0 && brightness == 0)
        return image;
    return nullptr;
}

// Binarisation needs the error diffusion and the threshold, not in the library yet.
ZELK_Engine* binariseStage(const Chain& chain, ZELK_Engine* image)
{
    const zelk::ZELK_Header& h = *image->header();
    if (!oneBitOutput(chain.params) || h.bits_per_sample != 8 || h.channels != 1)
        return image;
    return nullptr;
}

// The white mask of the edge erase needs constant-colour images, not in the library yet.
ZELK_Engine* edgeEraseStage(const Chain& chain, ZELK_Engine* image)
{
    if (!hasEdgeErase(chain.params))
        return image;
    return nullptr;
}

// The rotation by multiples of 90 degrees is not in the library yet.
ZELK_Engine* rotateStage(const Chain& chain, ZELK_Engine* image)
{
    if (chain.params.rotation == 0)
        return image;
    return nullptr;
}

ZELK_Engine* mirrorStage(const Chain& chain, ZELK_Engine* image)
{
    if (chain.params.mirror == 0)
        return image;
    return zelk::ZELK_MirrorY(chain.manager).engine(image);
}

}  // namespace

zelk::ZELK_Engine* postProcessingChain(CImageProcessor& wrapper, zelk::ZELK_Manager* manager,
                                       zelk::ZELK_Engine* source, const ScanImageParams& params)
{
    const Chain chain{wrapper, manager, params};
    using Stage = ZELK_Engine* (*)(const Chain&, ZELK_Engine*);
    const Stage stages[] = {
        scaleStage,    greyStage,      toneStage,   filterStage, brightnessContrastStage,
        binariseStage, edgeEraseStage, rotateStage, mirrorStage};
    ZELK_Engine* image = source;
    for (Stage stage : stages) {
        if (image == nullptr)
            break;
        image = stage(chain, image);
    }
    return image;
}

std::int32_t imageProcessingJob(zelk::ZELK_Manager& manager, CImageProcessor& wrapper,
                                const ScanImageParams& params, ProcessingChain chain)
{
    selectChainTables(wrapper, static_cast<std::uint32_t>(params.srcResolution),
                      static_cast<std::uint32_t>(params.dstBitsPerSample) *
                          static_cast<std::uint32_t>(params.dstSamplesPerPixel),
                      params.errorDiffusion);
    const DibSource in = dibSourceOf(params);
    zelk::ZELK_Engine* image = readDibIntoPipeline(wrapper, &manager, in.width, in.height,
                                                   in.bitsPerPixel, in.data, in.bgr);
    if (image != nullptr)
        image = chain(wrapper, &manager, image, params);
    zelk::ZELK_Engine* sink =
        image != nullptr ? writePipelineToDib(image, wrapper, &manager, params.dstData) : nullptr;
    const std::uint32_t code = finishFrame(manager);
    return code == zelk::ZELK_Status::SUCCESS && sink != nullptr ? 1 : 0;
}

}  // namespace ostrel
