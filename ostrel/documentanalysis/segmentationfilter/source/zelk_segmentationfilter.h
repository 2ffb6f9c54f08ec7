// ZELK_SegmentationFilter: finds the rectangular objects (photos, cards, receipts) lying on one
// scanned page and measures the skew of each.
//
// The page, less a thin border (the option's margins), is binarised by object edges
// (ZELK_BynarizeByExtractObjectEdge), run-length encoded and labelled into 8-connected outlines
// with their boxes. Labels whose box is below the option's minimum size are dropped; so is a
// label whose box lies inside the box of another label that passed the size test. Each label
// left is cut out as an 8-bit mask of its box (0 background, 255 outline, gray_reverse) and
// measured by ZELK_CalculateDeskewInfo. The measured boxes go back to page coordinates and
// through the acceptance lists (zelk_segmentationacceptance.h): an unreliable measurement inside
// an accepted box (grown by the inflate distance) is rejected, and an accepted one removes the
// unreliable ones inside its own grown box. The regions left, clipped to the page, are appended
// to the caller's list as ZELK_CropAndRotate::Param records.
//
// Input: 8 bits, 1 or 3 channels, u_integer, raw, no palette. The whole analysis runs inside
// engine(); the returned engine is a second branch of the input that delivers the page
// unchanged. A page smaller than the option's minimum size plus margins is not analysed: the
// input itself comes back and no region is appended. Coordinates: x to the right, y down,
// pixels of the input page. Cost: the edge binarisation of the page, one pass over the labelled
// page per object, and the deskew measurement of each object's box.
#pragma once

#include "zelk_cropandrotate.h"
#include "zelk_enginecreator.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_Engine;
class ZELK_Header;
class ZELK_SegmentationFilterOption;

class ZELK_SegmentationFilter : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_SegmentationFilter(ZELK_Manager* manager) : ZELK_Utility(manager) {}

    virtual ZELK_Engine* engine(ZELK_Engine* input, ZELK_Vector<ZELK_CropAndRotate::Param>* regions,
                                const ZELK_SegmentationFilterOption* option);

    static bool accepts(const ZELK_Header& header);
};

}  // namespace zelk
