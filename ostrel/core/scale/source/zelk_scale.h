// ZELK_Scale: the empty base of the scaling front ends.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Scale : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_Scale(ZELK_Manager* manager) : ZELK_Utility(manager) {}
};

}  // namespace zelk
