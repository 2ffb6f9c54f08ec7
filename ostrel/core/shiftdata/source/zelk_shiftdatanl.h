// ZELK_ShiftDataNL: the front end of the bit shift without limit (ZELK_ShiftDataNLEngine):
// integer images to another integer sample type, every sample multiplied by 2^shift, the low
// bits of the result kept. The image itself comes back when type, bits and shift change
// nothing.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_DataType;
class ZELK_Engine;

class ZELK_ShiftDataNL : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* image, const ZELK_DataType* type, std::uint16_t bits,
                                std::int16_t shift);
};

}  // namespace zelk
