// ZELK_Nop: the front end of the pass-through engine: a ZELK_NopEngine reading src under header.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Header;

class ZELK_Nop : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_Nop(ZELK_Manager* manager) : ZELK_Utility(manager) {}

    ZELK_Engine* engine(const ZELK_Header* header, ZELK_SrcBuffer* src);
};

}  // namespace zelk
