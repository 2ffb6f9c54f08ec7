// ZELK_ExtractLabelVYRLEN: keeps only the runs of the listed labels of a labelled run-length
// image, with their values or renumbered 1..k in list order (ZELK_ExtractLabelVYRLENEngine). Every
// listed label must be at most max_label, which must not be 0; the list must not be empty.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_Engine;

class ZELK_ExtractLabelVYRLEN : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_ExtractLabelVYRLEN(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_Vector<unsigned int>* labels,
                                unsigned int max_label, bool renumber);
};

}  // namespace zelk
