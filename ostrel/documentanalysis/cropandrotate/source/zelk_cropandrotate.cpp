#include "zelk_cropandrotate.h"

#include <algorithm>
#include <cmath>

#include "zelk_crop.h"
#include "zelk_cropandrotateparam.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_numeric.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_rotate.h"

namespace zelk {

namespace {

std::uint32_t span(std::uint32_t first, std::uint32_t last)
{
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{last} - first + 1, 0xFFFFFFFFu));
}

// Turns the crop of the box by the record's angle with fit, then cuts the object out of it.
// The record's rotator turns multi-bit images without a palette; the others, 1-bit images
// included, are sampled by nearest neighbour straight into the object's window of the turned
// crop (ZELK_RotateNN::cut_engine, the same bytes as the turn and then the crop).
ZELK_Engine* turn_and_cut(ZELK_Manager* manager, ZELK_Engine* crop, const ZELK_Header& header,
                          const ZELK_CropAndRotate::Param& region,
                          const ZELK_CropAndRotateParam& geometry)
{
    if (crop == nullptr)
        return nullptr;
    const ZELK_CropAndRotateParam::Box& inner = geometry.inner;
    const std::uint32_t width = span(inner.x0, inner.x1);
    const std::uint32_t height = span(inner.y0, inner.y1);
    if (region.rotator == nullptr || header.bits_per_sample <= 1 || !header.palette.is_empty())
        return ZELK_RotateNN(manager).cut_engine(crop, geometry.angle, region.fill, inner.x0,
                                                 inner.y0, width, height);
    ZELK_Engine* turned = region.rotator->engine(crop, geometry.angle, region.fill, true, false);
    if (turned == nullptr)
        return nullptr;
    return ZELK_Crop(manager).engine(turned, inner.x0, inner.y0, width, height);
}

}  // namespace

ZELK_CropAndRotate::Param::Param(std::uint32_t x, std::uint32_t y, std::uint32_t width,
                                 std::uint32_t height, std::int32_t top_offset,
                                 std::int32_t left_offset, const ZELK_Vector<unsigned int>* fill,
                                 ZELK_Rotate* rotator)
    : x0(x), x1(x + width - 1), y0(y), y1(y + height - 1), top_offset(top_offset),
      left_offset(left_offset), fill(fill), rotator(rotator)
{
    empty = x1 < x0 || y1 < y0;
}

std::uint32_t ZELK_CropAndRotate::Param::width() const
{
    return empty ? 0 : x1 - x0 + 1;
}

std::uint32_t ZELK_CropAndRotate::Param::height() const
{
    return empty ? 0 : y1 - y0 + 1;
}

bool ZELK_CropAndRotate::accepts(const ZELK_Header& header)
{
    return ZELK_EncodeType::is_raw(header.encode_type()) &&
           header.data_type() == ZELK_DataType::u_integer &&
           ((header.bits_per_sample == 1 && header.channels == 1) || header.bits_per_sample == 8);
}

bool ZELK_CropAndRotate::is_valid_param(const Param& region)
{
    // 64-bit values: the products of two 32-bit sizes cannot wrap.
    const std::uint64_t w = region.width();
    const std::uint64_t h = region.height();
    const std::uint64_t a = static_cast<std::uint32_t>(region.top_offset);
    const std::uint64_t b = static_cast<std::uint32_t>(region.left_offset);
    if (region.empty || w == 0 || h == 0 || a > w || b > h || (w <= 1 && h <= 1))
        return false;
    const bool a_unsolvable = w * w < 4 * b * (h - b);
    const bool b_unsolvable = h * h < 4 * a * (w - a);
    return !(a_unsolvable && b_unsolvable);
}

ZELK_Engine* ZELK_CropAndRotate::engine(ZELK_Engine* input, const Param* region, int* origin)
{
    const char* method = "ZELK_CropAndRotate::engine()";
    const ZELK_Header* header = input_header(manager(), input, {method, "zelk_cropandrotate", 63});
    if (header == nullptr)
        return nullptr;
    if (!accepts(*header)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, "zelk_cropandrotate", 69});
        return nullptr;
    }
    // A missing record, and a box that starts outside the image, are refused as invalid.
    if (region == nullptr || !is_valid_param(*region) || region->x0 >= header->width ||
        region->y0 >= header->height) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, "zelk_cropandrotate", 75});
        return nullptr;
    }
    const ZELK_CropAndRotateParam geometry(*region);
    ZELK_Engine* image = ZELK_Crop(manager()).engine(input, region->x0, region->y0, region->width(),
                                                     region->height());
    const bool turn = std::fabs(geometry.angle) > DOUBLE_TOLERANCE;
    if (turn)
        image = turn_and_cut(manager(), image, *header, *region, geometry);
    // The object's place in the turned crop.
    if (origin != nullptr) {
        origin[0] = turn ? static_cast<int>(geometry.inner.x0) : 0;
        origin[1] = turn ? static_cast<int>(geometry.inner.y0) : 0;
    }
    return image;
}

}  // namespace zelk
