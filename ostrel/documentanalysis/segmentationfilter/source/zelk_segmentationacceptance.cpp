/*
 * Keeps the accepted objects of a page free of unreliable ones nested in others. A measurement
 * becomes a clamped box for the nesting tests and, separately, a clipped region for the record,
 * which may be dropped while the box still counts. add() first asks rejects(), then erases what
 * swallowed_by() finds, and enters the new object last. ranks_, boxes_ and records_ run in
 * parallel, so each insertion or removal must change all three.
 */
#include "zelk_segmentationacceptance.h"

#include <algorithm>

namespace zelk {

namespace {

// Gives a pixel index from 0 to size - 1. A size of 0 gives 0, since std::clamp must not get an
// upper bound below the lower one.
std::uint32_t clamp_to(std::int64_t v, std::uint32_t size)
{
    const std::int64_t last = size > 0 ? std::int64_t{size} - 1 : 0;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, last));
}

}  // namespace

ZELK_LabelInfo segmentation_box(const ZELK_DeskewInfo& measured, std::uint32_t page_width,
                                std::uint32_t page_height)
{
    const std::int64_t x = measured.x;
    const std::int64_t y = measured.y;
    // A negative size is taken as none, so the clamped maximum never lies below the minimum.
    const std::int64_t x_end = x + std::max<std::int64_t>(measured.width, 0);
    const std::int64_t y_end = y + std::max<std::int64_t>(measured.height, 0);
    ZELK_LabelInfo box;
    box.set_box(clamp_to(y, page_height), clamp_to(y_end, page_height), clamp_to(x, page_width),
                clamp_to(x_end, page_width));
    return box;
}

bool clip_segmentation_region(const ZELK_DeskewInfo& measured, std::uint32_t page_width,
                              std::uint32_t page_height, ZELK_SegmentationRegion* out)
{
    std::int64_t x = measured.x, y = measured.y, w = measured.width, h = measured.height;
    const std::int64_t page_w = page_width, page_h = page_height;
    if (x >= page_w || y >= page_h || w <= 0 || h <= 0)
        return false;
    bool cut = false;
    if (x < 0) {
        // x is negative here, so the sum cuts off the part outside: x = -10 with width 30 leaves
        // width 20 at 0.
        w += x;
        x = 0;
        cut = true;
    }
    if (y < 0) {
        h += y;
        y = 0;
        cut = true;
    }
    if (x + w > page_w) {
        w = page_w - x;
        cut = true;
    }
    if (y + h > page_h) {
        h = page_h - y;
        cut = true;
    }
    // A region wholly left of or above the page passes the first test and ends here: x = -30 with
    // width 20 leaves -10.
    if (w <= 0 || h <= 0)
        return false;
    out->x = static_cast<std::uint32_t>(x);
    out->y = static_cast<std::uint32_t>(y);
    out->width = static_cast<std::uint32_t>(w);
    out->height = static_cast<std::uint32_t>(h);
    out->top_offset = cut ? 0 : measured.top_offset;
    out->left_offset = cut ? static_cast<std::int32_t>(h) : measured.left_offset;
    return true;
}

ZELK_SegmentationAcceptance::ZELK_SegmentationAcceptance(ZELK_Manager* manager,
                                                         std::uint32_t page_width,
                                                         std::uint32_t page_height,
                                                         std::uint32_t distance)
    : page_width_(page_width), page_height_(page_height), distance_(distance), ranks_(manager),
      boxes_(manager), records_(manager)
{
}

bool ZELK_SegmentationAcceptance::rejects(Rank rank, const ZELK_LabelInfo& box) const
{
    if (rank != Rank::unreliable)
        return false;
    for (const ZELK_LabelInfo& accepted : boxes_) {
        // A copy is grown, so the stored box keeps its own size for later tests.
        ZELK_LabelInfo grown = accepted;
        grown.grow(distance_, page_width_, page_height_);
        if (grown.contains(box))
            return true;
    }
    return false;
}

bool ZELK_SegmentationAcceptance::swallowed_by(std::size_t i, const ZELK_LabelInfo& box) const
{
    if (ranks_[i] != Rank::unreliable)
        return false;
    ZELK_LabelInfo grown = box;
    grown.grow(distance_, page_width_, page_height_);
    return grown.contains(boxes_[i]);
}

void ZELK_SegmentationAcceptance::records_removed(std::size_t index)
{
    // After record 2 is removed, 3 and 4 become 2 and 3. NO_RECORD is the largest std::size_t and
    // needs its own test, or it would be lowered too.
    for (std::size_t& record : records_)
        if (record != NO_RECORD && record > index)
            --record;
}

void ZELK_SegmentationAcceptance::erase_entry(std::size_t i)
{
    const auto at = static_cast<std::ptrdiff_t>(i);
    ranks_.erase(ranks_.begin() + at);
    boxes_.erase(boxes_.begin() + at);
    records_.erase(records_.begin() + at);
}

bool ZELK_SegmentationAcceptance::push_entry(Rank rank, const ZELK_LabelInfo& box)
{
    if (!ranks_.push_back(rank))
        return false;
    // A failed append takes back the earlier ones, so the three lists keep equal lengths.
    if (!boxes_.push_back(box)) {
        ranks_.pop_back();
        return false;
    }
    // The entry starts without a record; add() sets the index once the region has been appended.
    if (!records_.push_back(NO_RECORD)) {
        ranks_.pop_back();
        boxes_.pop_back();
        return false;
    }
    return true;
}

}  // namespace zelk
