// ZELK_ErrorDiffusionType3: the front end of error diffusion with the wide kernel (type value 2)
// (zelk_errordiffusiontype3engine.h), with the caller's weights or the kernel's defaults.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_Engine;

class ZELK_ErrorDiffusionType3 : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_Vector<unsigned char>* weights);
    virtual ZELK_Engine* engine(ZELK_Engine* input);
};

}  // namespace zelk
