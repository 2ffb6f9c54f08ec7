/*
 * Starts a dilation by handing the input, window and both values to the shared front end, which
 * refuses a null or headerless input before building the engine.
 */
#include "zelk_expandfilter.h"

#include "zelk_expandfilterengine.h"
#include "zelk_targetfillfilter.h"

namespace zelk {

ZELK_Engine* ZELK_ExpandFilter::engine(const ZELK_Engine* input, const ZELK_KernelAttr* window,
                                       unsigned char target, unsigned char fill)
{
    return build_target_fill_filter<ZELK_ExpandFilterEngine>(
        manager(), input, window, target, fill,
        {"ZELK_ExpandFilter::engine()", "zelk_expandfilter", 49});
}

}  // namespace zelk
