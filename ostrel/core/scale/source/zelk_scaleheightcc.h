// ZELK_ScaleHeightCC: the front end of the cubic-convolution height pass. Equal heights return the
// input itself; a one-line-high input is replicated by ZELK_ScaleHeightNN; otherwise a
// ZELK_ScaleHeightCCEngine over 8- or 16-bit integer samples, in Q12 when fixed is set, else in
// double.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_ScaleHeightCC : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_ScaleHeightCC(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t height, bool fixed, double a);
};

}  // namespace zelk
