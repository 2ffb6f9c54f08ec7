// ZELK_ConvertDataTypeTo1bit: the route of data-type conversion from a multi-bit image to a
// 1-bit one. A 1-bit result is 1 exactly when v = sample x scale + offset >= 0.5, tested as
// sample x scale >= 0.5 - offset; a NaN gives 0. The source header picks the engine's sample
// type T; the output has 1 bit per sample and the input's channels.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_DataType;
class ZELK_Engine;

class ZELK_ConvertDataTypeTo1bit : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_DataType* type, double scale,
                                double offset);
};

}  // namespace zelk
