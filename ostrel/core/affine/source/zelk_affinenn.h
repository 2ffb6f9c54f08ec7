// ZELK_Affine and ZELK_AffineNN: the affine transform of a raw image with nearest-neighbour
// sampling (zelk_affineengine.h holds the rules). The data is copied; the caller keeps it.
#pragma once

#include "zelk_affinedata.h"
#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_Affine : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_Affine(ZELK_Manager* manager) : ZELK_Utility(manager) {}
};

class ZELK_AffineNN : public ZELK_Affine {
public:
    using ZELK_Affine::ZELK_Affine;
    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_AffineData<int>* data);
    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_AffineData<unsigned int>* data);
};

}  // namespace zelk
