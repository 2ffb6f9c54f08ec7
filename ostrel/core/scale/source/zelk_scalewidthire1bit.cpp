/*
 * Returns the input itself for factor 1 and otherwise builds the 1-bit replication engine, leaving
 * the checks of depth, channels and factor to that engine's initiate.
 */
#include "zelk_scalewidthire1bit.h"

#include "zelk_buildengine.h"
#include "zelk_openingchecks.h"
#include "zelk_scalewidthire1bitengine.h"

namespace zelk {

ZELK_Engine* ZELK_ScaleWidthIRE1Bit::engine(ZELK_Engine* input, std::uint32_t factor)
{
    if (!input_given(manager(), input,
                     {"ZELK_ScaleWidthIRE1Bit::engine()", "zelk_scalewidthire1bit", 66}))
        return nullptr;
    if (factor == 1)
        return input;
    return build_engine<ZELK_ScaleWidthIRE1BitEngine>(manager(), input, factor);
}

}  // namespace zelk
