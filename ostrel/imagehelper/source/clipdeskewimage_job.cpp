#include "dib_pipeline.h"
#include "ostrel_jobs.h"
#include "zelk_cropandrotate.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_manager.h"

namespace ostrel {

// The region as crop-and-rotate's record, the caller's signed values read as unsigned: a box
// that starts outside the image, or whose offsets do not fit it, is refused there.
zelk::ZELK_Engine* cropAndRotateStage(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* source,
                                      const DeskewRegion& region)
{
    const zelk::ZELK_CropAndRotate::Param record(
        static_cast<std::uint32_t>(region.box.x), static_cast<std::uint32_t>(region.box.y),
        static_cast<std::uint32_t>(region.box.width), static_cast<std::uint32_t>(region.box.height),
        region.topCornerOffset, region.leftCornerOffset, nullptr, nullptr);
    return zelk::ZELK_CropAndRotate(manager).engine(source, &record, nullptr);
}

std::int32_t clipDeskewImageJob(zelk::ZELK_Manager& manager, CImageClip& wrapper,
                                const DibSource& source, void* dst, const DeskewRegion& region,
                                DeskewStage deskew, std::int32_t* outWidth, std::int32_t* outHeight)
{
    if (outWidth != nullptr)
        *outWidth = static_cast<std::int32_t>(source.width);
    if (outHeight != nullptr)
        *outHeight = static_cast<std::int32_t>(source.height);
    // Without both sizes the caller could not read what was written: nothing is.
    if (outWidth == nullptr || outHeight == nullptr)
        return OSTREL_E_FAIL;
    zelk::ZELK_Engine* sink = nullptr;
    try {
        zelk::ZELK_Engine* image =
            readDibIntoPipeline(wrapper, &manager, source.width, source.height, source.bitsPerPixel,
                                source.data, source.bgr);
        if (image != nullptr)
            image = deskew(&manager, image, region);
        if (const zelk::ZELK_Header* header = image != nullptr ? image->header() : nullptr) {
            *outWidth = static_cast<std::int32_t>(header->width);
            *outHeight = static_cast<std::int32_t>(header->height);
            sink = writePipelineToDib(image, wrapper, &manager, dst);
        }
    } catch (...) {
        // The result depends only on what was reported.
    }
    const std::uint32_t code = finishFrame(manager);
    return code == zelk::ZELK_Status::SUCCESS && sink != nullptr ? OSTREL_S_OK : OSTREL_E_FAIL;
}

}  // namespace ostrel
