/*
 * Passes the inputs, colour type and report site to merge_channel_engine, with a callback that
 * creates the 1-bit engine. The callback ignores the header it receives, since the engine class
 * does not depend on it.
 */
#include "zelk_mergechannel1bit.h"

#include "zelk_memory.h"
#include "zelk_mergechannel1bitengine.h"
#include "zelk_mergechannelinputs.h"

namespace zelk {

ZELK_Engine* ZELK_MergeChannel1bit::engine(const ZELK_Vector<ZELK_Engine*>& inputs,
                                           const ZELK_ColorType* color_type)
{
    return merge_channel_engine(manager(), inputs, color_type,
                                {"ZELK_MergeChannel1bit::engine()", "zelk_mergechannel1bit", 52},
                                [this](const ZELK_Header&) -> ZELK_MergeChannelEngine* {
                                    return create<ZELK_MergeChannel1bitEngine>(manager());
                                });
}

}  // namespace zelk
