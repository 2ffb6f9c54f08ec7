// ZELK_CropAndRotateParam: the geometry of one region record (ZELK_CropAndRotate::Param).
//
// A rectangle lying skewed in its bounding box W x H touches the top edge at a (from the left)
// and the left edge at b (from the top). Its sides give a x (W - a) = b x (H - b); measured
// offsets rarely meet that exactly, so the offset that the better-conditioned of the two
// equations recomputes is replaced by its solution (the root on the same side of the middle).
// The turn that stands the rectangle upright follows from t = atan(a / b): up to 45 degrees the
// long side runs down to the right and the crop is turned back by -t; above 45 degrees by 90 - t
// (45 itself gives -45). The object's size is that of its two sides, the turned box's size is
// H sin m + W cos m by H cos m + W sin m with m the turn in radians, and the object sits in its
// middle: the inner box starts at half the difference (plus a half pixel) in each direction.
//
// Everything is in double precision in this order; the inner box's values are truncated toward
// zero, saturating to the unsigned 32-bit range (0 for a value below 0 or not a number).
#pragma once

#include <cstdint>

#include "zelk_cropandrotate.h"

namespace zelk {

class ZELK_CropAndRotateParam {
public:
    struct Box {
        bool empty = true;
        std::uint32_t x0 = 0;
        std::uint32_t x1 = 0;  // inclusive
        std::uint32_t y0 = 0;
        std::uint32_t y1 = 0;  // inclusive
    };

    explicit ZELK_CropAndRotateParam(const ZELK_CropAndRotate::Param& region);
    ZELK_CropAndRotateParam(const ZELK_CropAndRotateParam&) = default;
    ZELK_CropAndRotateParam& operator=(const ZELK_CropAndRotateParam&) = default;
    virtual ~ZELK_CropAndRotateParam() = default;

    Box outer;           // the record's box, in the image
    Box inner;           // the object, in the turned crop of the outer box
    double angle = 0.0;  // degrees, positive clockwise; 0 when no turn is needed
};

}  // namespace zelk
