/*
 * Keeps inclusive boxes with a separate empty flag, needed because an all-zero box is a real
 * one-pixel box. contains is built on merge.
 */
#include "zelk_labelinfo.h"

#include <algorithm>

namespace zelk {

bool ZELK_LabelInfo::set_box(std::uint32_t y_min, std::uint32_t y_max, std::uint32_t x_min,
                             std::uint32_t x_max)
{
    if (y_max < y_min || x_max < x_min)
        return false;
    y_min_ = y_min;
    y_max_ = y_max;
    x_min_ = x_min;
    x_max_ = x_max;
    empty_ = false;
    return true;
}

void ZELK_LabelInfo::merge(const ZELK_LabelInfo& other)
{
    // Only empty records are skipped: a cleared one counts as the box 0..0 and pulls both minima
    // to 0.
    if (&other == this || other.empty_)
        return;
    if (empty_) {
        set_box(other.y_min_, other.y_max_, other.x_min_, other.x_max_);
        return;
    }
    x_min_ = std::min(x_min_, other.x_min_);
    y_min_ = std::min(y_min_, other.y_min_);
    x_max_ = std::max(x_max_, other.x_max_);
    y_max_ = std::max(y_max_, other.y_max_);
}

bool ZELK_LabelInfo::contains(const ZELK_LabelInfo& other) const
{
    // Other is inside if merging it into a copy changes nothing: 2..8 takes in 3..5 unchanged, but
    // 3..9 moves the maximum to 9.
    ZELK_LabelInfo merged = *this;
    merged.merge(other);
    return merged.empty_ == empty_ && merged.x_min_ == x_min_ && merged.x_max_ == x_max_ &&
           merged.y_min_ == y_min_ && merged.y_max_ == y_max_;
}

void ZELK_LabelInfo::grow(std::uint32_t margin, std::uint32_t width, std::uint32_t height)
{
    // Sides in 64 bits, so that neither the margin nor an empty image wraps them.
    const auto lower = [margin](std::uint32_t v) {
        return v > margin ? v - margin : std::uint32_t{0};
    };
    const auto upper = [margin](std::uint32_t v, std::uint32_t size) {
        // For size 0 this is -1 and the result is raised to 0, which looks like a valid column;
        // hence the separate no_columns and no_lines tests.
        const std::int64_t last = std::int64_t{size} - 1;
        const std::int64_t moved = std::int64_t{v} + margin;
        return static_cast<std::uint32_t>(std::max<std::int64_t>(std::min(moved, last), 0));
    };
    // A box at 20..25 with margin 2 and width 10 becomes 18..9, hence empty.
    x_min_ = lower(x_min_);
    empty_ = empty_ || x_max_ < x_min_;
    y_min_ = lower(y_min_);
    empty_ = empty_ || y_max_ < y_min_;
    const bool no_columns = width == 0;
    x_max_ = upper(x_max_, width);
    empty_ = empty_ || no_columns || x_max_ < x_min_;
    const bool no_lines = height == 0;
    y_max_ = upper(y_max_, height);
    empty_ = empty_ || no_lines || y_max_ < y_min_;
}

}  // namespace zelk
