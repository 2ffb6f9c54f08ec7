// ZELK_ScaleWidthIRE8xNBits: width enlargement of 8- and 16-bit integer images by
// an integer factor; factor 1 returns the input.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_ScaleWidthIRE8xNBits : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_ScaleWidthIRE8xNBits(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t factor);
};

}  // namespace zelk
