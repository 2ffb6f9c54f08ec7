// ZELK_ExpandFilter: morphological dilation of one value of an 8-bit, 1-channel image. Every
// pixel whose window (zelk_expandfilterengine.h) holds the target value becomes the fill value;
// the others keep theirs. Pixels outside the image repeat the nearest edge pixel, so an image
// border neither adds nor hides targets. With target 255 and fill 255 on a 0/255 image this is
// the dilation of the 255 pixels by the window.
//
// Input: raw u_integer 8-bit samples, one channel, no palette. The window must hold at least
// two columns and two rows with its anchor inside. The output has the input's header.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;
class ZELK_KernelAttr;

class ZELK_ExpandFilter : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    // The engine copies the window; the caller may destroy it once this returns.
    virtual ZELK_Engine* engine(const ZELK_Engine* input, const ZELK_KernelAttr* window,
                                unsigned char target, unsigned char fill);
};

}  // namespace zelk
