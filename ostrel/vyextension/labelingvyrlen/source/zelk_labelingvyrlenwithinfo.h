// ZELK_LabelingVYRLENWithInfo: labels a 1-bit image (ZELK_LabelingVYRLEN) and fills infos with
// the box and pixel count of every label (ZELK_AnalyzeLabelInfoVYRLEN, stepped to its end here);
// returns the labelled image, or null when either part failed.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_labelinfo.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_Engine;

class ZELK_LabelingVYRLENWithInfo : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_LabelingVYRLENWithInfo(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, ZELK_Vector<ZELK_LabelInfo>* infos);
};

}  // namespace zelk
