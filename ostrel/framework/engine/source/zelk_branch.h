// ZELK_Branch: fans one engine's output out to n readers: n pass-through engines, each with its
// own source on the input's output buffer.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_Branch : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_Branch(ZELK_Manager* manager) : ZELK_Utility(manager) {}

    // The input's branch(n); empty when it fails.
    ZELK_Vector<ZELK_Engine*> engine(ZELK_Engine* input, std::uint32_t n);
};

}  // namespace zelk
