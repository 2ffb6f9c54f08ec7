// ZELK_LutU8xNbits: the lookup-table front end for u_integer inputs: unsigned char or unsigned
// short samples, with an output sample type taken from the table (zelk_lutfrontend.h).
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_ColorType;
class ZELK_Engine;
class ZELK_LutData;

class ZELK_LutU8xNbits : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    // color: the output's colour type, or null to keep the input's.
    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_LutData* table,
                                const ZELK_ColorType* color);
};

}  // namespace zelk
