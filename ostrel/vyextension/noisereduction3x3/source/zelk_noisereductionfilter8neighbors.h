// ZELK_NoiseReductionFilter8Neighbors: removes specks from a bilevel image by the 3 x 3 count
// of zelk_noisereductionfilter8neighborsengine.h (a set pixel stays when at least T pixels of
// its window, itself included, are set; T in 1..9).
//
// Input: an 8-bit u_integer grey image (raw, one channel, no palette), where non-zero counts as
// set and a kept pixel keeps its value; or a 1-bit image, which is widened to 0/255, filtered
// and thresholded back to 1 bit (set where the result is above 127). The output has the input's
// header.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_NoiseReductionFilter8Neighbors : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(const ZELK_Engine* input, unsigned int T);
};

}  // namespace zelk
