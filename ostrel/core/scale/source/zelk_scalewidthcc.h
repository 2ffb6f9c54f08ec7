// ZELK_ScaleWidthCC: the front end of the cubic-convolution width pass. Equal widths return the
// input itself; a one-pixel-wide input is replicated by ZELK_ScaleWidthNN; otherwise a
// ZELK_ScaleWidthCCEngine over 8- or 16-bit integer samples, in Q12 when fixed is set, else in
// double.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_ScaleWidthCC : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_ScaleWidthCC(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t width, bool fixed, double a);
};

}  // namespace zelk
