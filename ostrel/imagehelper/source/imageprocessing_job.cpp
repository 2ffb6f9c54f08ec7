#include "dib_pipeline.h"
#include "ostrel_jobs.h"
#include "zelk_manager.h"

namespace ostrel {

// The post-processing chain (scale, grey, tone curve, filter, brightness and contrast,
// binarisation, edge erase, rotation, mirror) is not part of the library yet; until its
// stages are, no chain can be built and ImageProcessing fails.
zelk::ZELK_Engine* postProcessingChain(CImageProcessor&, zelk::ZELK_Manager*, zelk::ZELK_Engine*,
                                       const ScanImageParams&)
{
    return nullptr;
}

std::int32_t imageProcessingJob(zelk::ZELK_Manager& manager, CImageProcessor& wrapper,
                                const ScanImageParams& params, ProcessingChain chain)
{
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
