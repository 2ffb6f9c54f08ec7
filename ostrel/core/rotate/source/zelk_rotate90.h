// ZELK_Rotate90: rotation by a multiple of 90 degrees, clockwise, without resampling. For an
// input of W x H pixels, output pixel (X, Y) is input pixel
//     90:  (Y, H - 1 - X)          output H x W
//     180: (W - 1 - X, H - 1 - Y)  output W x H
//     270: (W - 1 - Y, X)          output H x W
// Angles are reduced into [0, 360); 0 (and every multiple of 360) returns the input itself.
//
// Three engines, by image kind:
//   ZELK_Rotate90_1     raw 1-bit single-channel u_integer images, read in strips of input lines
//                       (a multiple of 8, or the height); bits are gathered eight lines to an
//                       output byte, 180 degrees is a bit-reversal table lookup per byte
//   ZELK_Rotate90_8xN   raw 8- or 16-bit integer images of any channel count, read in strips of
//                       tile lines and rotated in tile x tile squares (180: line by line)
//   ZELK_Rotate90VYRLE  vy_rle images, rotated run by run through an edge list (zelk_edgelist.h)
// The raw engines write the whole output as one block in their first step. The bits after the
// last pixel of a 1-bit output line are 0.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_Rotate90 : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_Rotate90(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    // Deeper than 1 bit: ZELK_Rotate90_8xN with tiles of 200; 1-bit raw: ZELK_Rotate90_1 with
    // strips of 64; 1-bit vy_rle: ZELK_Rotate90VYRLE; 1 bit otherwise encoded: null, no report.
    virtual ZELK_Engine* engine(ZELK_Engine* input, int angle);
};

class ZELK_Rotate90_1 : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_Rotate90_1(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, int angle, std::uint32_t strip);
};

class ZELK_Rotate90_8xN : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_Rotate90_8xN(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, int angle, std::uint32_t tile);
};

class ZELK_Rotate90VYRLE : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_Rotate90VYRLE(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, int angle);
};

// angle reduced into [0, 360): a negative a becomes a + 360 x (((-1 - a) / 360) + 1).
int normalize_right_angle(int angle);

}  // namespace zelk
