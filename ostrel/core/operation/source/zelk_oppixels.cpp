// The parts of the operator layer that do not depend on the operator (zelk_oppixels_templ.h).
#include <algorithm>
#include <limits>

#include "zelk_convertdatatype.h"
#include "zelk_crop.h"
#include "zelk_mergechannel.h"
#include "zelk_oppixels_templ.h"

namespace zelk {

namespace {

// Whether an operand of w1 x h1 placed at (x, y) covers any pixel of a w0 x h0 base.
bool overlaps(const ZELK_Header& base, const ZELK_Header& operand, std::int32_t x, std::int32_t y)
{
    // In 64 bits the unsigned sizes compare correctly with signed positions, and -px holds even
    // for the lowest 32-bit x.
    const std::int64_t w0 = base.width;
    const std::int64_t h0 = base.height;
    const std::int64_t w1 = operand.width;
    const std::int64_t h1 = operand.height;
    const std::int64_t px = x;
    const std::int64_t py = y;
    // Touching edges do not overlap. With a base 10 wide, x = 10 misses it and x = 9 covers one
    // column; with an operand 4 wide, x = -4 misses and x = -3 leaves its last column.
    return !((px > 0 && px >= w0) || (py > 0 && py >= h0) || (px < 0 && -px >= w1) ||
             (py < 0 && -py >= h1));
}

}  // namespace

// The order is base, operand, mask, and the later steps index the inputs by it. The position plays
// no part in this check.
bool ZELK_OpPixels::is_valid_inputs(const ZELK_Vector<ZELK_Engine*>& inputs, std::int32_t,
                                    std::int32_t)
{
    // engine() does not push a null mask, so a masked operator called without one has two inputs
    // here and is refused.
    const std::size_t needed = masked() ? 3 : 2;
    if (inputs.size() < needed)
        return false;
    for (std::size_t i = 0; i < needed; ++i) {
        if (inputs[i] == nullptr || inputs[i]->header() == nullptr)
            return false;
        // One engine given twice would be destroyed (no overlap) or read twice as two images.
        for (std::size_t j = 0; j < i; ++j)
            if (inputs[j] == inputs[i])
                return false;
    }
    return true;
}

ZELK_Engine* ZELK_OpPixels::engine(ZELK_Engine* base, ZELK_Engine* operand, ZELK_Engine* mask,
                                   std::int32_t x, std::int32_t y)
{
    ZELK_Vector<ZELK_Engine*> inputs(manager());
    if (!inputs.push_back(base) || !inputs.push_back(operand) ||
        (mask != nullptr && !inputs.push_back(mask)))
        return nullptr;
    if (!is_valid_inputs(inputs, x, y)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_OpPixels<OPBin>::engine()", "zelk_oppixels_templ", 134});
        return nullptr;
    }
    // Must follow the validity check, which makes sure that both headers exist. Without overlap no
    // base pixel changes: the base goes back as it is, and the operand and mask are destroyed here
    // because the result does not use them.
    if (!overlaps(*base->header(), *operand->header(), x, y)) {
        operand->destroy();
        if (mask != nullptr)
            mask->destroy();
        return base;
    }
    std::uint32_t clipped_x = 0;
    std::uint32_t clipped_y = 0;
    // From here on inputs holds the cut operand and mask, and the clipped position is where the
    // cut operand starts inside the base.
    if (!clip_inputs(inputs, x, y, clipped_x, clipped_y))
        return nullptr;
    return create_engine(inputs, clipped_x, clipped_y);
}

bool ZELK_OpPixels::clip_inputs(ZELK_Vector<ZELK_Engine*>& inputs, std::int32_t x, std::int32_t y,
                                std::uint32_t& out_x, std::uint32_t& out_y)
{
    const ZELK_Header& base = *inputs[0]->header();
    const ZELK_Header& operand = *inputs[1]->header();
    // -x and -y are below the operand's size (the overlap test), so they fit.
    const auto p = x < 0 ? static_cast<std::uint32_t>(-std::int64_t{x}) : 0u;
    const auto q = y < 0 ? static_cast<std::uint32_t>(-std::int64_t{y}) : 0u;
    // On each axis either the cut or the offset is 0: x = -3 gives p = 3 and left = 0, x = 5 gives
    // p = 0 and left = 5.
    const auto left = x < 0 ? 0u : static_cast<std::uint32_t>(x);
    const auto top = y < 0 ? 0u : static_cast<std::uint32_t>(y);
    ZELK_Crop crop(manager());
    // The first cut drops the p columns and q lines that lie outside the base on the left and
    // above. The second limits the rest to what the base has from (left, top) on. With base width
    // 20, operand width 10 and x = 15, they ask for 10 and then 20 - 15 = 5 columns. The overlap
    // test keeps left and top below the base's size, so the subtractions do not wrap.
    ZELK_Engine* cut = crop.engine(inputs[1], p, q, std::min(base.width, operand.width),
                                   std::min(base.height, operand.height));
    if (cut != nullptr)
        cut = crop.engine(cut, 0, 0, base.width - left, base.height - top);
    if (cut == nullptr)
        return false;
    inputs[1] = cut;
    if (masked()) {
        // The mask lies in the operand's coordinates, so it takes the same p and q. Its size is
        // read from the finished cut, which keeps mask and operand pixels in step.
        ZELK_Engine* mask =
            crop.engine(inputs[2], p, q, cut->header()->width, cut->header()->height);
        if (mask == nullptr)
            return false;
        inputs[2] = mask;
    }
    out_x = left;
    out_y = top;
    return true;
}

// Brings a 1-bit mask to the operand's sample width and channel count, so that the two can be
// combined sample by sample. Widening comes before the split into channels, so it is done once and
// not per channel.
bool ZELK_OpPixels::widen_mask(ZELK_Vector<ZELK_Engine*>& inputs)
{
    ZELK_Engine* mask = inputs[2];
    const ZELK_Header& operand = *inputs[1]->header();
    // The scale below is meant for samples of 0 and 1, so any other mask depth is refused first.
    if (mask->header()->bits_per_sample != 1) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_OpPixelsMasked<OPBin, DataType>::create_engine() - mask must be 1-bit.",
                "zelk_oppixels_templ", 284});
        return false;
    }
    if (operand.bits_per_sample > 1) {
        // A set bit becomes an all-ones sample of the operand's width, a clear bit 0.
        const double scale =
            visit_sample_type<ZELK_SampleTypeList<unsigned char, unsigned short, unsigned int>>(
                unsigned_sample_code(operand.bits_per_sample),
                [](auto sample) {
                    using T = typename decltype(sample)::type;
                    // The scale is 255 for 8 bits, 65535 for 16 and 4294967295 for 32, each of
                    // them exact in a double.
                    return static_cast<double>(std::numeric_limits<T>::max());
                },
                [] { return 0.0; });
        // 0.0 comes only from the fallback for widths outside the type list, as no listed type has
        // a maximum of 0.
        if (scale == 0.0) {
            report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
                   {"ZELK_OpPixelsMasked<OPBin, DataType>::create_engine()- masked operator's "
                    "does't support 64bits data.",
                    "zelk_oppixels_templ", 301});
            return false;
        }
        mask = ZELK_ConvertDataType(manager()).engine(mask, ZELK_DataType::u_integer,
                                                      operand.bits_per_sample, scale, 0.0);
        if (mask == nullptr)
            return false;
    }
    if (operand.channels > 1) {
        // One mask feeds a plane for each operand channel, so a mask pixel selects or drops all
        // channels of its pixel together.
        ZELK_Vector<ZELK_Engine*> planes = mask->branch(operand.channels);
        mask = ZELK_MergeChannel(manager()).engine(planes, operand.color_type());
        if (mask == nullptr)
            return false;
    }
    // The slot is replaced only once every step has succeeded.
    inputs[2] = mask;
    return true;
}

}  // namespace zelk
