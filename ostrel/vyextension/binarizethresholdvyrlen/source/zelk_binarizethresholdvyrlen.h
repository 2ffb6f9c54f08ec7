// ZELK_BinarizeThresholdVYRLEN: keeps the runs of a labelled run-length image whose label is
// above a threshold, as a 1-bit vy_rle image (ZELK_BinarizeThresholdVYRLENEngine). An input that
// already is a 1-bit vy_rle image is returned as it is.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_BinarizeThresholdVYRLEN : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_BinarizeThresholdVYRLEN(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, unsigned int threshold);
};

}  // namespace zelk
