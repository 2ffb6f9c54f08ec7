// ZELK_LabelingVYRLEN: labels the 8-connected components of a 1-bit image
// (ZELK_LabelingVYRLENEngine); raw input is encoded to vy_rle first (ZELK_EncodeVYRLE). The
// labeling runs to its end inside the call: the engine's output is branched in two, branch 0 is
// read through to its end, and branch 1, whose buffer then holds the whole labelled image, is
// returned, with *count holding the number of labels.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_LabelingVYRLEN : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_LabelingVYRLEN(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    // count (may be null) receives the number of labels.
    virtual ZELK_Engine* engine(ZELK_Engine* input, unsigned int* count);
};

}  // namespace zelk
