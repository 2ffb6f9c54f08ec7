// ZELK_ScaleHeightIRE: height enlargement by an integer factor (every line repeated);
// factor 1 returns the input.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_ScaleHeightIRE : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_ScaleHeightIRE(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t factor);
};

}  // namespace zelk
