// Segmentation's frame: the source, the analysis stage, and the result array the caller frees
// with CoTaskMemFree. Whatever the analysis throws ends here: the caller gets no regions (an
// array already handed out is given back), the call fails, and the manager's clear ends every
// engine and buffer still alive, the one the filter returned included.
#include <limits>

#include "dib_pipeline.h"
#include "ostrel_jobs.h"
#include "zelk_manager.h"

namespace ostrel {

namespace {

void withdrawRegions(std::int32_t* count, ScanRegion** regions)
{
    *count = 0;
    CoTaskMemFree(*regions);
    *regions = nullptr;
}

}  // namespace

// The segmentation filter is not part of the library yet; until it is, no analysis can be
// built and Segmentation fails with no regions.
bool segmentationStage(zelk::ZELK_Manager*, zelk::ZELK_Engine*, std::int32_t*, ScanRegion**)
{
    return false;
}

ScanRegion* allocateRegions(std::size_t n, std::int32_t* count, ScanRegion** regions)
{
    *count = 0;
    *regions = nullptr;
    // A count that leaves the int the caller reads, or bytes that leave 32 bits, get no memory.
    const std::uint64_t bytes = std::uint64_t{n} * sizeof(ScanRegion);
    if (n == 0 || n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
        bytes > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    *regions = static_cast<ScanRegion*>(CoTaskMemAlloc(static_cast<std::size_t>(bytes)));
    if (*regions != nullptr)
        *count = static_cast<std::int32_t>(n);
    return *regions;
}

std::int32_t segmentationJob(zelk::ZELK_Manager& manager, CSegmentation& wrapper,
                             const DibSource& source, std::int32_t* count, ScanRegion** regions,
                             SegmentationStage analyse)
{
    if (count == nullptr || regions == nullptr)
        return OSTREL_E_FAIL;
    *count = 0;
    *regions = nullptr;
    std::int32_t result = OSTREL_E_FAIL;
    try {
        zelk::ZELK_Engine* image =
            readDibIntoPipeline(wrapper, &manager, source.width, source.height, source.bitsPerPixel,
                                source.data, source.bgr);
        if (image != nullptr && analyse(&manager, image, count, regions))
            result = OSTREL_S_OK;
    } catch (...) {
        withdrawRegions(count, regions);
        result = OSTREL_E_FAIL;
    }
    // The recorded status is not read: once the filter is built, its reports do not count.
    manager.clear();
    return result;
}

}  // namespace ostrel
