// ZELK_ConvertDataType8xNbits: the front end of the general conversion route. It picks Src from
// the input header and Dst from the target pair by the sample-type rule (zelk_sampletype.h) and
// builds ZELK_ConvertDataType8xNbitsEngine<Src, Dst>, for all 64 pairs.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_DataType;
class ZELK_Engine;

class ZELK_ConvertDataType8xNbits : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_DataType* type, std::uint16_t bits,
                                double scale, double offset);
};

}  // namespace zelk
