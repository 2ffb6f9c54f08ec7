// ZELK_AnalyzeLabelInfoVYRLEN: builds the label information engine
// (ZELK_AnalyzeLabelInfoVYRLENEngine) on a vy_rlen image, registered without output; once the
// caller has stepped it to its end, infos holds one record per label.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_labelinfo.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_Engine;

class ZELK_AnalyzeLabelInfoVYRLEN : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_AnalyzeLabelInfoVYRLEN(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, ZELK_Vector<ZELK_LabelInfo>* infos);
};

}  // namespace zelk
