// ZELK_ReverseChannel1bit: the front end of channel reversal for 1-bit pixels.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_ReverseChannel1bit : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* input);
};

}  // namespace zelk
