// ZELK_ExpansionByWeightPatternFilter: wherever enough set pixels lie on a short pattern (a line
// of five pixels in the edge binarisation), the expansion pattern of that window is painted 255,
// which bridges small gaps along the pattern's direction
// (zelk_expantionbyweightpatternfilterengine.h). Input 8 bits, 1 channel, u_integer, raw, no
// palette, normally 0/255; the output has the input's header. Pattern and expansion must have
// the same shape and anchor. The weights are accepted and not used: the test sums plain samples.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_kernel.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_ExpansionByWeightPatternFilter : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_ExpansionByWeightPatternFilter(ZELK_Manager* manager) : ZELK_Utility(manager) {}

    // The engine copies both kernels; the caller may destroy them once this returns.
    virtual ZELK_Engine* engine(ZELK_Engine* input, unsigned int threshold,
                                const ZELK_Kernel<unsigned int>* pattern,
                                const ZELK_Kernel<unsigned int>* expansion,
                                const ZELK_Kernel<double>* weights);
};

}  // namespace zelk
