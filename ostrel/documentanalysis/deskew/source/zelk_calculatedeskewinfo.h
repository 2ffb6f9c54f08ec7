// ZELK_CalculateDeskewInfo: measures how one rectangular object (a photo or a card on the glass)
// is rotated inside its axis-parallel bounding region.
//
// The input is a mask of that region: 8-bit, 1 channel, u_integer, raw, colour type
// gray_reverse, no palette, where 255 marks object pixels and 0 background. The engine traces
// the four outer edges of the object as distance profiles (how far in from each side of the mask
// the object starts), fits a least-squares line to each side, checks that the four slopes agree
// and answers the object's upright box with the two corner offsets that crop-and-rotate takes:
// the top corner's distance from the box's left edge and the left corner's distance from the
// box's top edge. A rank says whether the slopes agreed (at most one side left out) or not; an
// unreliable measurement answers the region itself without skew.
//
// Sides are numbered 0 top, 1 right, 2 bottom, 3 left and walked clockwise. The option holds its
// pixel values for 75 dpi and scales them by max(dpi, 50) / 75, rounded half away from zero.
//
// The engine is an analyser without output: the caller steps it until execute answers false,
// then the result and the rank are filled. Cost: a few passes over the mask, one profile value
// per border position (2 x (width + height)).
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

// Reliability of a deskew measurement.
enum class Rank : std::int32_t {
    reliable = 0,    // the side slopes agree (at most one side disagrees)
    unreliable = 1,  // no consistent set of sides; the result is the region without skew
};

// The measured object: its upright box in the coordinates of the region record, and the two
// corner offsets of crop-and-rotate.
struct ZELK_DeskewInfo {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t top_offset = 0;   // from the box's left edge to the corner on its top edge
    std::int32_t left_offset = 0;  // from the box's top edge to the corner on its left edge
};

class ZELK_CalculateDeskewInfoOption {
public:
    // Margin and jump limit are scaled from their 75-dpi values when dpi is not 75.
    explicit ZELK_CalculateDeskewInfoOption(std::uint32_t dpi);
    ZELK_CalculateDeskewInfoOption(const ZELK_CalculateDeskewInfoOption&) = default;
    ZELK_CalculateDeskewInfoOption& operator=(const ZELK_CalculateDeskewInfoOption&) = default;
    virtual ~ZELK_CalculateDeskewInfoOption() = default;

    std::uint32_t dpi;
    double ratio = 0.035;            // edge band share of a side, slope tolerance, least skew
    std::uint32_t margin = 5;        // pixels added twice to the edge band; profile end zone
    double flush_fraction = 0.9;     // share of a side in its band for the side to be flush
    std::uint32_t jump_limit = 3;    // largest step between neighbouring fitted profile values
    double length_tolerance = 0.02;  // relative difference of two opposite sides that counts
};

class ZELK_CalculateDeskewInfo : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_CalculateDeskewInfo(ZELK_Manager* manager) : ZELK_Utility(manager) {}

    // region: x, y, width, height of the mask's place on the page (width and height are the
    // mask's). Registers the engine without destination; null on failure.
    virtual ZELK_Engine* engine(ZELK_Engine* input, const std::int32_t* region,
                                ZELK_DeskewInfo* result, Rank* rank,
                                const ZELK_CalculateDeskewInfoOption* option);
};

}  // namespace zelk
