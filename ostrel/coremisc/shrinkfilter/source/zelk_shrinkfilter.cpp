/*
 * Hands an erosion request to the shared front end; a null or headerless input is reported from
 * this site, window errors from the engine's own.
 */
#include "zelk_shrinkfilter.h"

#include "zelk_shrinkfilterengine.h"
#include "zelk_targetfillfilter.h"

namespace zelk {

ZELK_Engine* ZELK_ShrinkFilter::engine(const ZELK_Engine* input, const ZELK_KernelAttr* window,
                                       unsigned char target, unsigned char fill)
{
    return build_target_fill_filter<ZELK_ShrinkFilterEngine>(
        manager(), input, window, target, fill,
        {"ZELK_ShrinkFilter::engine()", "zelk_shrinkfilter", 49});
}

}  // namespace zelk
