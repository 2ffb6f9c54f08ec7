// ZELK_ExtractBackgroundByEdgeArea: one level of an 8-bit grey page measured on its four border
// bands (top, right, bottom, left, each band width pixels deep). Per band the histogram is
// walked from 0 upward until ratio of the band's pixels is reached; the band level is 256 minus
// the bins walked, i.e. 255 minus the value at the band's lowest 5% (256 when the band is too
// small for a goal). The four band levels, sorted, are combined by how many lie at or below the
// limit: none gives the limit, one itself, two their mean, three the middle one with those of
// the others within the tolerance, four the middle two with the outer ones within the
// tolerance of their mean, or all four when the middle two lie apart. Sums divide truncating.
//
// An analysis engine without output, registered without a destination: the caller steps it
// until it returns false and then reads the level, written after the last line. One pass over
// the image, four 256-bin histograms, nothing allocated per line. Input: 8 bits, 1 channel,
// u_integer, raw, colour type gray, no palette. Option values are for 75 dpi and scale with the
// resolution (zelk_extractbackgroundbyedgeareaengine.h).
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_extractbackgroundbyedgeareaengine.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_ExtractBackgroundByEdgeArea : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_ExtractBackgroundByEdgeArea(ZELK_Manager* manager) : ZELK_Utility(manager) {}

    // The analysis engine on input; *level receives the result after its last step.
    virtual ZELK_Engine* engine(ZELK_Engine* input, unsigned int* level,
                                const ZELK_ExtractBackgroundByEdgeAreaOption* option);
};

}  // namespace zelk
