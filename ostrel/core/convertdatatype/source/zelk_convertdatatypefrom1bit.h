// ZELK_ConvertDataTypeFrom1bit: the route of data-type conversion from a 1-bit image to a
// multi-bit one. A 1-bit source holds only 0 and 1, so every clear bit becomes offset and every
// set bit scale + offset, each stored once by the store rule of the target's sample type
// (zelk_sampletype.h). The target pair picks the engine's sample type T.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_DataType;
class ZELK_Engine;

class ZELK_ConvertDataTypeFrom1bit : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_DataType* type, std::uint16_t bits,
                                double scale, double offset);
};

}  // namespace zelk
