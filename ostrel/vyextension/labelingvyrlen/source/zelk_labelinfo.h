// ZELK_LabelInfo: the bounding box and pixel count of one label of a labelled run-length image,
// the element of the label information list (index = label; entry 0 belongs to no label).
//
// Boxes are inclusive (x min .. x max, y min .. y max). The cleared record (every field 0, not
// empty) stands for a label without any run so far; empty records hold no box and are what the
// rectangle operations (merge, contains, grow) treat as nothing. Pixel counts are never added
// by merge.
#pragma once

#include <cstdint>

namespace zelk {

class ZELK_LabelInfo {
public:
    ZELK_LabelInfo() = default;
    ZELK_LabelInfo(const ZELK_LabelInfo&) = default;
    ZELK_LabelInfo& operator=(const ZELK_LabelInfo&) = default;
    friend bool operator==(const ZELK_LabelInfo&, const ZELK_LabelInfo&) = default;

    // The cleared record: every field 0, not empty.
    void clear() { *this = ZELK_LabelInfo(); }

    bool empty() const { return empty_; }
    std::uint32_t x_min() const { return x_min_; }
    std::uint32_t x_max() const { return x_max_; }
    std::uint32_t y_min() const { return y_min_; }
    std::uint32_t y_max() const { return y_max_; }
    std::uint32_t pixel_count() const { return pixel_count_; }
    void set_pixel_count(std::uint32_t count) { pixel_count_ = count; }

    // Stores the box and makes the record non-empty; false (nothing stored) when a maximum lies
    // below its minimum. The pixel count is not touched.
    bool set_box(std::uint32_t y_min, std::uint32_t y_max, std::uint32_t x_min,
                 std::uint32_t x_max);
    // Widens this box to the union with other's; an empty other, or this record itself, leaves
    // it as it is, and an empty record takes other's box.
    void merge(const ZELK_LabelInfo& other);
    // True when other lies inside this box (or is empty).
    bool contains(const ZELK_LabelInfo& other) const;
    // Each side moves out by margin, clipped to 0 and to width - 1, height - 1; the record
    // becomes empty when an axis ends up with its maximum below its minimum.
    void grow(std::uint32_t margin, std::uint32_t width, std::uint32_t height);
    // x max - x min + 1 (y for the height), 0 when empty.
    std::uint32_t box_width() const { return empty_ ? 0 : x_max_ - x_min_ + 1; }
    std::uint32_t box_height() const { return empty_ ? 0 : y_max_ - y_min_ + 1; }

private:
    bool empty_ = false;
    std::uint32_t x_min_ = 0;
    std::uint32_t x_max_ = 0;
    std::uint32_t y_min_ = 0;
    std::uint32_t y_max_ = 0;
    std::uint32_t pixel_count_ = 0;
};

}  // namespace zelk
