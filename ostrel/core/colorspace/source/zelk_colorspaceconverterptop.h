// ZELK_ColorSpaceConverterPtoP: the point-to-point colour conversion between s_rgb and hsl of
// 8- and 16-bit images (Rgb2hslINT and Hsl2rgbINT per pixel, in
// ZELK_ColorSpaceConverterPtoPEngine). Any other pair gives null without a report.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_ColorType;
class ZELK_Engine;

class ZELK_ColorSpaceConverterPtoP : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_ColorType* target);
};

}  // namespace zelk
