// ZELK_ConvertGrayTo1bit: binarises a one-channel u_integer image of 8, 16 or 32 bits per sample
// with a fixed threshold: a pixel becomes 1 when its sample is greater than the threshold, or 0
// with invert. The threshold must lie below the largest sample (at most 254, 65534 or
// 0xFFFFFFFE), so that a 1 can occur at all. The output has the input's header with 1 bit per
// sample, lines packed most significant bit first, the bits after the width 0 in both modes;
// one line per step, one comparison per pixel (zelk_graythresholdrow.h). A 1-bit input is
// returned as it is, whatever its channels or data type.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_processlinetolineengine.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_ConvertGrayTo1bit : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* input, unsigned int threshold, bool invert);
};

}  // namespace zelk
