#include "imageprocessing_chain.h"

#include <cmath>

#include "zelk_branch.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_numeric.h"
#include "zelk_or.h"
#include "zelk_overwrite.h"

namespace ostrel {

void brightnessContrastTable(std::int16_t contrast, std::int16_t brightness, unsigned char* table)
{
    const double a = zelk::clamp(static_cast<double>(contrast) / 100.0 * 45.0, 45.0, -45.0);
    const double e = std::tan((45.0 + a) * 0.017453292519943295);
    const double h = (1.0 - e) * 179.5;
    for (std::int32_t i = 0; i < 256; ++i) {
        const double v = contrast >= 0 ? h + e * static_cast<double>(i + brightness)
                                       : h + e * static_cast<double>(i) + brightness;
        unsigned char entry = 0;
        if (v >= 255.0)
            entry = 255;
        else if (v > 0.0)
            entry = static_cast<unsigned char>(v);
        table[i] = entry;
        table[256 + i] = entry;
        table[512 + i] = entry;
    }
}

bool hasEdgeErase(const ScanImageParams& params)
{
    return params.marginLeft != 0 || params.marginTop != 0 || params.marginRight != 0 ||
           params.marginBottom != 0 || params.marginCentre != 0;
}

std::int32_t marginPixels(std::int32_t millimetres, std::int32_t dstResolution)
{
    // The product in 64 bits is what a 32-bit product gives whenever that does not overflow.
    const auto dots = static_cast<double>(std::int64_t{millimetres} * dstResolution);
    return zelk::truncate_to_int32(dots / 25.4);
}

EdgeEraseLayout edgeEraseLayout(const ScanImageParams& params, std::uint32_t width,
                                std::uint32_t height)
{
    EdgeEraseLayout layout;
    const std::int32_t resolution = params.dstResolution;
    layout.left = marginPixels(params.marginLeft, resolution);
    layout.top = marginPixels(params.marginTop, resolution);
    layout.right = marginPixels(params.marginRight, resolution);
    layout.bottom = marginPixels(params.marginBottom, resolution);
    layout.centre = marginPixels(params.marginCentre, resolution);
    const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
    if (u(layout.left) + u(layout.right) >= width) {
        layout.left = static_cast<std::int32_t>(width / 2);
        layout.right = layout.left;
    }
    if (u(layout.top) + u(layout.bottom) + u(layout.centre) >= height) {
        layout.top = static_cast<std::int32_t>(height / 2);
        layout.bottom = layout.top;
        layout.centre = 0;
    }
    const std::uint32_t across = u(layout.left) + u(layout.right);
    const std::uint32_t down = u(layout.top) + u(layout.bottom) + u(layout.centre);
    // An empty image keeps nothing.
    if (width == 0 || height == 0)
        return layout;
    layout.boxWidth = width - (across < width - 1 ? across : width - 1);
    layout.boxHeight = (height - (down < height - 1 ? down : height - 1)) / 2;
    layout.secondTop = static_cast<std::int32_t>((height + u(layout.centre)) / 2);
    return layout;
}

zelk::ZELK_Engine* eraseEdges(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* image,
                              const EdgeEraseLayout& layout, ConstantImage constant)
{
    zelk::ZELK_Header header(manager);
    if (!header.copy(*image->header()))
        return nullptr;
    zelk::ZELK_Engine* mask = constant(manager, header, 255);
    if (mask != nullptr && layout.boxWidth != 0 && layout.boxHeight != 0) {
        header.width = layout.boxWidth;
        header.height = layout.boxHeight;
        zelk::ZELK_Engine* box = constant(manager, header, 0);
        zelk::ZELK_Vector<zelk::ZELK_Engine*> boxes(manager);
        if (box != nullptr)
            boxes = zelk::ZELK_Branch(manager).engine(box, 2);
        if (boxes.size() != 2)
            return nullptr;
        zelk::ZELK_Overwrite overwrite(manager);
        mask = overwrite.engine(mask, boxes[0], layout.left, layout.top);
        if (mask != nullptr)
            mask = overwrite.engine(mask, boxes[1], layout.left, layout.secondTop);
    }
    if (mask == nullptr)
        return nullptr;
    return zelk::ZELK_Or(manager).engine(image, mask, 0, 0);
}

std::int32_t rotationAngle(std::int32_t rotation, std::int32_t mirror)
{
    if (mirror == 0 && rotation == 90)
        return 270;
    if (mirror == 0 && rotation == 270)
        return 90;
    return rotation;
}

}  // namespace ostrel
