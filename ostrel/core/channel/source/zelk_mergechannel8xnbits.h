// ZELK_MergeChannel8xNbits: the front end of channel merge for samples of whole bytes, every sample
// type.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_ColorType;
class ZELK_Engine;

class ZELK_MergeChannel8xNbits : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(const ZELK_Vector<ZELK_Engine*>& inputs,
                                const ZELK_ColorType* color_type);
};

}  // namespace zelk
