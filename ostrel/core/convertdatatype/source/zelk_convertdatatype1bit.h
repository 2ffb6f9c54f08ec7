// ZELK_ConvertDataType1bit: the route of data-type conversion from a 1-bit image to a 1-bit
// image. A 1-bit sample is 0 or 1, so v = sample x scale + offset takes two values only: offset
// for clear bits and scale + offset for set bits, and a 1-bit result is 1 exactly when v >= 0.5
// (a NaN compares false and gives 0). The two outcomes leave four results, none of which needs a
// conversion engine:
//   set -> 1, clear -> 0   the input itself
//   set -> 0, clear -> 1   the bitwise inversion (ZELK_Not)
//   both 1 or both 0       a constant image of that value in every channel (ZELK_ConstantColor,
//                          over a copy of the input header), the input left unread
// The target data type is not consulted: the result keeps the input's header. A palette input
// is refused.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;
class ZELK_Header;

class ZELK_ConvertDataType1bit : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* input, double scale, double offset);

private:
    ZELK_Engine* constant(const ZELK_Header& source, unsigned int value);
};

}  // namespace zelk
