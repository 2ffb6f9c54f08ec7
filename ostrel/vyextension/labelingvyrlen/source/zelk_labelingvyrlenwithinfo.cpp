/*
 * Chains labeling and analysis: the labelled output is split in two, the analysis is stepped over
 * one branch until it stops, and the other branch is returned only if no error is on record.
 */
#include "zelk_labelingvyrlenwithinfo.h"

#include "zelk_analyzelabelinfovyrlen.h"
#include "zelk_engine.h"
#include "zelk_labelingvyrlen.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"

namespace zelk {

ZELK_Engine* ZELK_LabelingVYRLENWithInfo::engine(ZELK_Engine* input,
                                                 ZELK_Vector<ZELK_LabelInfo>* infos)
{
    if (!input_given(manager(), input,
                     {"ZELK_LabelingVYRLENWithInfo::engine()", "zelk_labelingvyrlenwithinfo", 45}))
        return nullptr;
    ZELK_Engine* labelled = ZELK_LabelingVYRLEN(manager()).engine(input, nullptr);
    if (labelled == nullptr)
        return nullptr;
    ZELK_Vector<ZELK_Engine*> branches = labelled->branch(2);
    if (branches.size() != 2)
        return nullptr;
    ZELK_Engine* analysis = ZELK_AnalyzeLabelInfoVYRLEN(manager()).engine(branches[0], infos);
    if (analysis != nullptr) {
        while (analysis->execute()) {
        }
        analysis->destroy();
    }
    // execute() returns false at the end of the image and on a failure alike, so the manager's
    // status has to tell them apart.
    if (analysis == nullptr || (manager()->status().code() & ZELK_Status::ERROR) != 0) {
        branches[1]->destroy();
        return nullptr;
    }
    return branches[1];
}

}  // namespace zelk
