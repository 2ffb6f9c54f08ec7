#include "dib_pipeline.h"
#include "ostrel_jobs.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_manager.h"

namespace ostrel {

// The crop-and-rotate front end is not part of the library yet; until it is, no straightened
// region can be built and ClipDeskewImage fails.
zelk::ZELK_Engine* cropAndRotateStage(zelk::ZELK_Manager*, zelk::ZELK_Engine*, const DeskewRegion&)
{
    return nullptr;
}

std::int32_t clipDeskewImageJob(zelk::ZELK_Manager& manager, CImageClip& wrapper,
                                const DibSource& source, void* dst, const DeskewRegion& region,
                                DeskewStage deskew, std::int32_t* outWidth, std::int32_t* outHeight)
{
    if (outWidth != nullptr)
        *outWidth = static_cast<std::int32_t>(source.width);
    if (outHeight != nullptr)
        *outHeight = static_cast<std::int32_t>(source.height);
    zelk::ZELK_Engine* sink = nullptr;
    try {
        zelk::ZELK_Engine* image =
            readDibIntoPipeline(wrapper, &manager, source.width, source.height, source.bitsPerPixel,
                                source.data, source.bgr);
        if (image != nullptr)
            image = deskew(&manager, image, region);
        if (const zelk::ZELK_Header* header = image != nullptr ? image->header() : nullptr) {
            if (outWidth != nullptr)
                *outWidth = static_cast<std::int32_t>(header->width);
            if (outHeight != nullptr)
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
