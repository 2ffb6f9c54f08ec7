// Segmentation's frame: the source, the analysis stage, and the result array the caller frees
// with CoTaskMemFree. Whatever the analysis throws ends here: the caller gets no regions (an
// array already handed out is given back), the call fails, and the manager's clear ends every
// engine and buffer still alive, the one the filter returned included.
#include <limits>

#include "dib_pipeline.h"
#include "ostrel_jobs.h"
#include "zelk_autodestroyptr.h"
#include "zelk_engine.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_segmentationfilter.h"
#include "zelk_segmentationfilteroption.h"

namespace ostrel {

namespace {

void withdrawRegions(std::int32_t* count, ScanRegion** regions)
{
    *count = 0;
    CoTaskMemFree(*regions);
    *regions = nullptr;
}

}  // namespace

// Each value is its record's field read as an unsigned 32-bit number, converted exactly.
ScanRegion scanRegionOf(const zelk::ZELK_CropAndRotate::Param& region)
{
    const auto value = [](auto field) {
        return static_cast<double>(static_cast<std::uint32_t>(field));
    };
    return {value(region.x0),       value(region.y0),         value(region.width()),
            value(region.height()), value(region.top_offset), value(region.left_offset)};
}

bool segmentationStage(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* source, std::int32_t* count,
                       ScanRegion** regions)
{
    // The filter's sizes are always those for 75 dots per inch, whatever the scan's resolution.
    const zelk::ZELK_AutoDestroyPtr<zelk::ZELK_SegmentationFilterOption> option(
        zelk::create<zelk::ZELK_SegmentationFilterOption>(manager, 75u));
    zelk::ZELK_Vector<zelk::ZELK_CropAndRotate::Param> found(manager);
    zelk::ZELK_Engine* page =
        zelk::ZELK_SegmentationFilter(manager).engine(source, &found, option.get());
    if (page == nullptr)
        return false;
    ScanRegion* out = allocateRegions(found.size(), count, regions);
    for (std::size_t i = 0; out != nullptr && i < found.size(); ++i)
        out[i] = scanRegionOf(found[i]);
    // The page the filter hands back is not needed: it is ended without being run.
    page->destroy();
    return true;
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
