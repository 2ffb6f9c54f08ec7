#include <algorithm>
#include <cstddef>

#include "dib_pipeline.h"
#include "dib_rows.h"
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

namespace {

// The part of the source that the region's box covers, with the region moved into it: only the
// box's rows and columns are read (1-bit rows from the byte that holds the box's left column)
// and the crop of the box takes the whole window, so the same pixels reach the stage as from
// the whole page, at a fraction of the reading. A source the rows table refuses, or a box the
// stage would refuse for its place, is left whole, so that the refusal is the same.
struct BoxWindow {
    DibSource source;
    std::uint32_t stride = 0;  // 0: the source's own
    DeskewRegion region;
};

BoxWindow boxWindow(const DibSource& source, const DeskewRegion& region)
{
    BoxWindow window{source, 0, region};
    const ClipWindow& box = region.box;
    const std::uint32_t bits = source.bitsPerPixel;
    const DibRows rows = dibSourceRows(bits, source.width, source.height);
    if (source.data == nullptr || rows.layout.bitsPerSample == 0 ||
        !(bits == 1 || bits == 8 || bits == 24) || box.x < 0 || box.y < 0 || box.width <= 0 ||
        box.height <= 0 || static_cast<std::uint32_t>(box.x) >= source.width ||
        static_cast<std::uint32_t>(box.y) >= source.height)
        return window;
    const auto x = static_cast<std::uint32_t>(box.x);
    const auto y = static_cast<std::uint32_t>(box.y);
    const std::uint32_t left = bits == 1 ? x & ~7u : x;
    const auto right = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        std::uint64_t{x} + static_cast<std::uint32_t>(box.width), source.width));
    const auto bottom = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        std::uint64_t{y} + static_cast<std::uint32_t>(box.height), source.height));
    window.source.data = static_cast<const unsigned char*>(source.data) +
                         std::size_t{y} * rows.stride + std::size_t{left} * bits / 8;
    window.source.width = right - left;
    window.source.height = bottom - y;
    window.stride = rows.stride;
    window.region.box.x = static_cast<std::int32_t>(x - left);
    window.region.box.y = 0;
    return window;
}

}  // namespace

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
        const BoxWindow window = boxWindow(source, region);
        const DibSource& rows = window.source;
        // The library's stage moves whole pixels and fills with 0, so the order of the channels
        // is nothing to it: 3-channel rows pass in the caller's order, not reversed in and out.
        const bool callerOrder = deskew == cropAndRotateStage;
        zelk::ZELK_Engine* image =
            readDibIntoPipeline(wrapper, &manager, rows.width, rows.height, rows.bitsPerPixel,
                                rows.data, rows.bgr && !callerOrder, window.stride);
        if (image != nullptr)
            image = deskew(&manager, image, window.region);
        if (const zelk::ZELK_Header* header = image != nullptr ? image->header() : nullptr) {
            *outWidth = static_cast<std::int32_t>(header->width);
            *outHeight = static_cast<std::int32_t>(header->height);
            sink = writePipelineToDib(image, wrapper, &manager, dst, !callerOrder);
        }
    } catch (...) {
        // The result depends only on what was reported.
    }
    const std::uint32_t code = finishFrame(manager);
    return code == zelk::ZELK_Status::SUCCESS && sink != nullptr ? OSTREL_S_OK : OSTREL_E_FAIL;
}

}  // namespace ostrel
