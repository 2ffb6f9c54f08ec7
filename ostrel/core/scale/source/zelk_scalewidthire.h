// ZELK_ScaleWidthIRE: width enlargement by an integer factor: 1-bit images go to
// ZELK_ScaleWidthIRE1Bit, all others to ZELK_ScaleWidthIRE8xNBits.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_ScaleWidthIRE : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_ScaleWidthIRE(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t factor);
};

}  // namespace zelk
