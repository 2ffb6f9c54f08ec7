// ZELK_ScaleHeightNN: nearest-neighbour height scaling. Equal heights return the input; a height
// that is a multiple of the input height (0 included) is replication by ZELK_ScaleHeightIRE; any
// other height builds a ZELK_ScaleHeightNNEngine.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_ScaleHeightNN : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_ScaleHeightNN(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t height);
};

}  // namespace zelk
