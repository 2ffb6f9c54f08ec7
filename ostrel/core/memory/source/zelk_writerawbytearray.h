// ZELK_WriteRawByteArray: the sink of a raw image into one caller array.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_WriteRawByteArray : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* input, void* data, std::uint32_t size,
                                std::uint32_t* counter = nullptr);
};

}  // namespace zelk
