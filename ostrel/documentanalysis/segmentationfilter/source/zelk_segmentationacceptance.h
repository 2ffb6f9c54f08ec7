// The last steps of the segmentation filter for one measured object, kept apart from the
// pipeline that measures it: the object's box for the nesting tests, the acceptance lists, and
// the clip of its region to the page.
//
//   segmentation_box           box B of a measurement in page coordinates: x .. x + width,
//                              y .. y + height, every side clamped to the page (a measurement
//                              can start left of or above it; unclamped, such a box would wrap in
//                              the unsigned label fields and its minimum would lie past its
//                              maximum)
//   clip_segmentation_region   the region record's values: dropped when it starts at or past
//                              the right or bottom edge or has no width or height; cut at the
//                              page edges (a cut region loses its skew: top offset 0, left offset
//                              its height); dropped again when nothing of it is left
//   ZELK_SegmentationAcceptance the accepted objects' ranks and boxes, each with the index of
//                              its region record in the caller's list, or none when the clip
//                              dropped it; a removal erases only a record that is there, and the
//                              indices of the later records follow
//
// Signed page coordinates are 64-bit throughout, so that no sum of measured values wraps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelk_calculatedeskewinfo.h"
#include "zelk_labelinfo.h"
#include "zelk_vector.h"

namespace zelk {

// The values of one region record: box and the two corner offsets.
struct ZELK_SegmentationRegion {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t top_offset = 0;
    std::int32_t left_offset = 0;
};

ZELK_LabelInfo segmentation_box(const ZELK_DeskewInfo& measured, std::uint32_t page_width,
                                std::uint32_t page_height);

// False when the region is dropped (*out is then left as it was).
bool clip_segmentation_region(const ZELK_DeskewInfo& measured, std::uint32_t page_width,
                              std::uint32_t page_height, ZELK_SegmentationRegion* out);

class ZELK_SegmentationAcceptance {
public:
    // The lists for a page of width x height; boxes grow by distance in the nesting tests.
    ZELK_SegmentationAcceptance(ZELK_Manager* manager, std::uint32_t page_width,
                                std::uint32_t page_height, std::uint32_t distance);

    // One object with its rank and box B. An unreliable object that an accepted box, grown by
    // the distance, contains is rejected: *accepted false and nothing changes. Otherwise every
    // accepted unreliable object whose box lies inside B grown by the distance is removed with
    // its record, then the object enters the lists and record (when not null, i.e. not dropped
    // by the clip) is appended to regions. False when a list could not grow.
    template <class Record>
    bool add(Rank rank, const ZELK_LabelInfo& box, const Record* record,
             ZELK_Vector<Record>* regions, bool* accepted)
    {
        *accepted = !rejects(rank, box);
        if (!*accepted)
            return true;
        for (std::size_t i = ranks_.size(); i-- > 0;) {
            if (!swallowed_by(i, box))
                continue;
            const std::size_t region = records_[i];
            if (region != NO_RECORD && region < regions->size()) {
                regions->erase(regions->begin() + static_cast<std::ptrdiff_t>(region));
                records_removed(region);
            }
            erase_entry(i);
        }
        if (!push_entry(rank, box))
            return false;
        if (record == nullptr)
            return true;
        if (!regions->push_back(*record))
            return false;
        records_.back() = regions->size() - 1;
        return true;
    }

    std::size_t size() const { return ranks_.size(); }
    Rank rank(std::size_t i) const { return ranks_[i]; }
    const ZELK_LabelInfo& box(std::size_t i) const { return boxes_[i]; }
    // The index of entry i's record in the caller's list, or NO_RECORD.
    std::size_t record(std::size_t i) const { return records_[i]; }

    static constexpr std::size_t NO_RECORD = static_cast<std::size_t>(-1);

private:
    bool rejects(Rank rank, const ZELK_LabelInfo& box) const;
    // Entry i is unreliable and lies inside box grown by the distance.
    bool swallowed_by(std::size_t i, const ZELK_LabelInfo& box) const;
    // The record at index left the caller's list: the later ones moved up by one.
    void records_removed(std::size_t index);
    void erase_entry(std::size_t i);
    bool push_entry(Rank rank, const ZELK_LabelInfo& box);

    std::uint32_t page_width_;
    std::uint32_t page_height_;
    std::uint32_t distance_;
    ZELK_Vector<Rank> ranks_;
    ZELK_Vector<ZELK_LabelInfo> boxes_;
    ZELK_Vector<std::size_t> records_;
};

}  // namespace zelk
