// ZELK_MergeChannel: interleaves several images of equal width, height, bits per sample and
// data type into one image whose channels are the inputs' channels in input order, under the
// colour type the caller gives (the masked operators pass the image's own). A single input is
// returned as it is; 1-bit inputs go to ZELK_MergeChannel1bit (one-channel planes only), all
// others to ZELK_MergeChannel8xNbits (any channel counts, every sample type).
//
// Every null result carries a report. The row kernels are in zelk_mergechannelrow.h; the
// engines make one output line per step.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_ColorType;
class ZELK_Engine;

class ZELK_MergeChannel : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(const ZELK_Vector<ZELK_Engine*>& inputs,
                                const ZELK_ColorType* color_type);
};

}  // namespace zelk
