// ZELK_CropAndRotate: cuts a skewed rectangular object out of an image and stands it upright.
//
// The object is described by a region record (ZELK_CropAndRotate::Param): its axis-parallel
// bounding box and the two places where its corners touch that box, the top corner's distance
// from the box's left edge (top offset a) and the left corner's distance from the box's top edge
// (left offset b). ZELK_CropAndRotateParam derives the turn and the object's own rectangle from
// them; the front end then crops the box (ZELK_Crop), turns the crop with fit (ZELK_Rotate, the
// record's rotator or ZELK_RotateNN) and crops the object's rectangle out of the turned crop.
// An axis-parallel object (no turn needed) is the plain crop of its box.
//
// Input: raw u_integer, 1 bit with 1 channel or 8 bits with any channel count. 1-bit images are
// always turned by ZELK_RotateNN. Angles are in degrees, positive clockwise; coordinates are
// pixels, x to the right and y downwards, boxes with inclusive end columns and lines.
//
// The record's validity test is computed in 64 bits, so boxes of any 32-bit size cannot wrap
// it; a missing record and a box that starts outside the image are refused as bad arguments.
// Cost: that of the crop and the rotation (the rotation holds the cropped box once).
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_Engine;
class ZELK_Header;
class ZELK_Rotate;

class ZELK_CropAndRotate : public ZELK_EngineCreator, public ZELK_Utility {
public:
    // The region record: what the segmentation filter finds and what the straightening export
    // hands in. Copied by value; owns nothing.
    class Param {
    public:
        // An empty record (no box).
        Param() = default;
        // x1 = x + width - 1 and y1 = y + height - 1 in unsigned 32-bit arithmetic; empty when
        // either end lies before its start (a width or height of 0 at a non-zero origin).
        Param(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
              std::int32_t top_offset, std::int32_t left_offset,
              const ZELK_Vector<unsigned int>* fill, ZELK_Rotate* rotator);
        Param(const Param&) = default;
        Param& operator=(const Param&) = default;
        virtual ~Param() = default;

        // x1 - x0 + 1 and y1 - y0 + 1 in 32 bits, 0 for an empty record.
        std::uint32_t width() const;
        std::uint32_t height() const;

        bool empty = true;
        std::uint32_t x0 = 0;
        std::uint32_t x1 = 0;
        std::uint32_t y0 = 0;
        std::uint32_t y1 = 0;
        std::int32_t top_offset = 0;   // a: from the box's left edge to the top corner
        std::int32_t left_offset = 0;  // b: from the box's top edge to the left corner
        const ZELK_Vector<unsigned int>* fill = nullptr;  // uncovered area; null: 0
        ZELK_Rotate* rotator = nullptr;                   // null: ZELK_RotateNN
    };

    explicit ZELK_CropAndRotate(ZELK_Manager* manager) : ZELK_Utility(manager) {}

    // The straightened object, or null. origin, where given, receives the object's place in the
    // turned crop (inner x0, y0; 0, 0 when no turn was needed).
    virtual ZELK_Engine* engine(ZELK_Engine* input, const Param* region, int* origin);

    // Raw u_integer, 1 bit with 1 channel or 8 bits with any channel count.
    static bool accepts(const ZELK_Header& header);
    // With W, H the box size and a, b the offsets read as unsigned: a <= W, b <= H, W > 1 or
    // H > 1, and a consistent pair of offsets exists (W^2 >= 4b(H - b) or H^2 >= 4a(W - a)).
    // An empty record or a box of zero width or height is not valid.
    static bool is_valid_param(const Param& region);
};

}  // namespace zelk
