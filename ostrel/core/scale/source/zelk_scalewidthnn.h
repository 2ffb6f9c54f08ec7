// ZELK_ScaleWidthNN: nearest-neighbour width scaling. Equal widths return the input; a width that
// is a multiple of the input width (0 included) is replication by ZELK_ScaleWidthIRE; any other
// width builds a ZELK_ScaleWidthNNEngine.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_ScaleWidthNN : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_ScaleWidthNN(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t width);
};

}  // namespace zelk
