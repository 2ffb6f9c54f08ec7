#include "dib_pipeline.h"
#include "ostrel_jobs.h"
#include "zelk_crop.h"
#include "zelk_manager.h"

namespace ostrel {

// ZELK_Crop over the clamped window. The values are the caller's signed ones read as unsigned:
// a negative width or height becomes a huge one, which the crop cuts to what remains of the
// image before it forms an end column or line; an origin at or past the edge is refused there.
zelk::ZELK_Engine* cropStage(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* source,
                             const ClipWindow& window)
{
    return zelk::ZELK_Crop(manager).engine(
        source, static_cast<std::uint32_t>(window.x), static_cast<std::uint32_t>(window.y),
        static_cast<std::uint32_t>(window.width), static_cast<std::uint32_t>(window.height));
}

std::int32_t imageClipJob(zelk::ZELK_Manager& manager, CImageClip& wrapper, const DibSource& source,
                          void* dst, ClipWindow window, ClipStage crop)
{
    zelk::ZELK_Engine* sink = nullptr;
    try {
        zelk::ZELK_Engine* image =
            readDibIntoPipeline(wrapper, &manager, source.width, source.height, source.bitsPerPixel,
                                source.data, source.bgr);
        // The origin is clamped as signed numbers, in this order; a value equal to the width
        // or height stays as it is. The last column and line are formed unsigned: a width or
        // height of 0x80000000 is negative as a signed number, and one less than it wraps.
        const auto width = static_cast<std::int32_t>(source.width);
        const auto height = static_cast<std::int32_t>(source.height);
        if (window.x < 0)
            window.x = 0;
        if (window.y < 0)
            window.y = 0;
        if (window.x > width)
            window.x = static_cast<std::int32_t>(source.width - 1u);
        if (window.y > height)
            window.y = static_cast<std::int32_t>(source.height - 1u);
        if (image != nullptr)
            image = crop(&manager, image, window);
        if (image != nullptr)
            sink = writePipelineToDib(image, wrapper, &manager, dst);
    } catch (...) {
        // The result depends only on what was reported.
    }
    const std::uint32_t code = finishFrame(manager);
    return code == zelk::ZELK_Status::SUCCESS && sink != nullptr ? OSTREL_S_OK : OSTREL_E_FAIL;
}

}  // namespace ostrel
