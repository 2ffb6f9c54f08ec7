/*
 * Binds the shared reverse front end to the 1-bit engine and supplies the site under which input
 * errors are reported.
 */
#include "zelk_reversechannel1bit.h"

#include "zelk_reversechannelfrontend.h"
#include "zelk_reversechannel1bitengine.h"

namespace zelk {

ZELK_Engine* ZELK_ReverseChannel1bit::engine(ZELK_Engine* input)
{
    return reverse_channel_engine<ZELK_ReverseChannel1bitEngine>(
        manager(), input, {"ZELK_ReverseChannel1bit::engine()", "zelk_reversechannel1bit", 43});
}

}  // namespace zelk
