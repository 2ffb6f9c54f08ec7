// ZELK_NoiseReductionMxN: erases from a 1-bit image every blob that fits into M columns by N
// lines and has a white frame around it (zelk_noisereductionmxnengine.h). The edge binarisation
// calls it with (8, 1), (1, 8) and (8, 8) to drop short dashes and specks.
//
// Input: raw u_integer 1-bit samples, one channel, no palette. The engine works on the packed
// bytes: the front end views the image as 8-bit samples, (width + 7) / 8 to a line, runs the
// engine on that view and gives the result the input's header back. So the bits after the width
// in a line's last byte take part like pixels (the library's 1-bit writers leave them 0).
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_NoiseReductionMxN : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(const ZELK_Engine* input, unsigned int M, unsigned int N);
};

}  // namespace zelk
