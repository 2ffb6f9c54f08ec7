// ZELK_ShrinkFilter: morphological erosion of one value of an 8-bit, 1-channel image. Every
// target pixel whose window (zelk_shrinkfilterengine.h) holds any other value becomes the fill
// value; the others keep theirs. Pixels outside the image read as the fill value, so with target
// 255 and fill 0 on a 0/255 image this is the erosion of the 255 pixels by the window, and the
// pixels next to the border erode as well.
//
// Input: raw u_integer 8-bit samples, one channel, no palette. The window must hold at least
// two columns and two rows with its anchor inside. The output has the input's header.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;
class ZELK_KernelAttr;

class ZELK_ShrinkFilter : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    // The engine copies the window; the caller may destroy it once this returns.
    virtual ZELK_Engine* engine(const ZELK_Engine* input, const ZELK_KernelAttr* window,
                                unsigned char target, unsigned char fill);
};

}  // namespace zelk
