/*
 * Builds the line-repeating engine unless there is nothing to repeat. Factor 0 is not stopped
 * here; the engine's initiate() refuses it.
 */
#include "zelk_scaleheightire.h"

#include "zelk_buildengine.h"
#include "zelk_openingchecks.h"
#include "zelk_scaleheightireengine.h"

namespace zelk {

ZELK_Engine* ZELK_ScaleHeightIRE::engine(ZELK_Engine* input, std::uint32_t factor)
{
    if (!input_given(manager(), input,
                     {"ZELK_ScaleHeightIRE::engine()", "zelk_scaleheightire", 66}))
        return nullptr;
    if (factor == 1)
        return input;
    return build_engine<ZELK_ScaleHeightIREEngine>(manager(), input, factor);
}

}  // namespace zelk
