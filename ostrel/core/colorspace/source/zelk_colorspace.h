// ZELK_ColorSpace: converts an image from its colour type to another of the twelve colour types
// gray, gray_reverse, lstar, s_rgb, adobe_rgb, ycbcr, hsl, icc_lab, itu_lab, xyz, cmy and cmyk.
//
// It converts no pixel itself: ZELK_CsUtilityMaker plans the conversion of the (source, target)
// pair for the image's depth (a matrix, a one-dimensional table, a 33-node grid through CIE XYZ,
// or nothing, zelk_csutilitymaker.h) and ZELK_ColorSpaceConverter builds the stages of the plan
// with the general operators (lookup table, colour matrix, tetrahedral table, header rewrite and
// inversion, the sRGB/HSL point-to-point engine). The planner and its tables live only during
// the call: every stage keeps its own copy of what it needs.
//
// Inputs: raw u_integer images without palette, 8 or 16 bits per sample, whose channel count is
// that of their colour type; 1-bit images only with one channel and a one-channel target. A
// target equal to the image's colour type gives the image itself.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_ColorType;
class ZELK_Engine;

class ZELK_ColorSpace : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    // The output engine, the input itself when nothing is to be done, or null.
    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_ColorType* target);
};

}  // namespace zelk
