/*
 * Binds the shared reverse front end to the engine for whole-byte samples and supplies the site
 * for input errors.
 */
#include "zelk_reversechannel8xnbits.h"

#include "zelk_reversechannelfrontend.h"
#include "zelk_reversechannel8xnbitsengine.h"

namespace zelk {

ZELK_Engine* ZELK_ReverseChannel8xNbits::engine(ZELK_Engine* input)
{
    return reverse_channel_engine<ZELK_ReverseChannel8xNbitsEngine>(
        manager(), input,
        {"ZELK_ReverseChannel8xNbits::engine()", "zelk_reversechannel8xnbits", 45});
}

}  // namespace zelk
