#include "dib_pipeline.h"
#include "ostrel_jobs.h"
#include "zelk_manager.h"

namespace ostrel {

// The segmentation filter is not part of the library yet; until it is, no analysis can be
// built and Segmentation fails with no regions.
bool segmentationStage(zelk::ZELK_Manager*, zelk::ZELK_Engine*, std::int32_t*, ScanRegion**)
{
    return false;
}

std::int32_t segmentationJob(zelk::ZELK_Manager& manager, CSegmentation& wrapper,
                             const DibSource& source, std::int32_t* count, ScanRegion** regions,
                             SegmentationStage analyse)
{
    *count = 0;
    *regions = nullptr;
    std::int32_t result = OSTREL_E_FAIL;
    zelk::ZELK_Engine* image = readDibIntoPipeline(wrapper, &manager, source.width, source.height,
                                                   source.bitsPerPixel, source.data, source.bgr);
    if (image != nullptr && analyse(&manager, image, count, regions))
        result = OSTREL_S_OK;
    // The recorded status is not read: once the filter is built, its reports do not count.
    manager.clear();
    return result;
}

}  // namespace ostrel
