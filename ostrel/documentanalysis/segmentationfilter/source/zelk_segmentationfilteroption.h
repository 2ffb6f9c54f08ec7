// ZELK_SegmentationFilterOption: the sizes of the segmentation filter for one resolution, and
// the options of the two stages it runs (edge binarisation and deskew measurement), built for
// the same resolution. Values are held for 75 dpi and scaled for any other by
// max(dpi, 50) / 75, rounded half away from zero. The option lives in manager memory and owns
// its two sub-options; a sub-option that could not be allocated is reported and stays null.
#pragma once

#include <cstdint>

#include "zelk_utility.h"

namespace zelk {

class ZELK_BynarizeByExtractObjectEdgeOption;
class ZELK_CalculateDeskewInfoOption;

class ZELK_SegmentationFilterOption : public ZELK_Utility {
public:
    ZELK_SegmentationFilterOption(ZELK_Manager* manager, std::uint32_t dpi);
    ZELK_SegmentationFilterOption(const ZELK_SegmentationFilterOption&) = delete;
    ZELK_SegmentationFilterOption& operator=(const ZELK_SegmentationFilterOption&) = delete;
    ~ZELK_SegmentationFilterOption() override;

    ZELK_BynarizeByExtractObjectEdgeOption* edge_option = nullptr;
    ZELK_CalculateDeskewInfoOption* deskew_option = nullptr;
    std::uint32_t dpi;
    std::uint32_t minimum_width = 104;  // smallest object box; with the margins, smallest page
    std::uint32_t minimum_height = 104;
    std::uint32_t left_margin = 3;  // page border left out of the analysis
    std::uint32_t top_margin = 4;
    std::uint32_t right_margin = 3;
    std::uint32_t bottom_margin = 3;
    std::uint32_t inflate_distance = 5;  // growth of boxes in the nesting tests of the results
};

}  // namespace zelk
