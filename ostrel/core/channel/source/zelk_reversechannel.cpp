/*
 * Picks the reversal front end by bit depth and passes the input on to it, after settling the
 * cases that need no engine.
 */
#include "zelk_reversechannel.h"

#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_reversechannel1bit.h"
#include "zelk_reversechannel8xnbits.h"

namespace zelk {

ZELK_Engine* ZELK_ReverseChannel::engine(ZELK_Engine* input)
{
    const ZELK_Header* header = input_header(
        manager(), input, {"ZELK_ReverseChannel::engine()", "zelk_reversechannel", 40});
    if (header == nullptr)
        return nullptr;
    // Tested before the depth, so a one-channel image of 12 bits is returned too, not refused.
    if (header->channels == 1)
        return input;
    if (header->bits_per_sample == 1)
        return ZELK_ReverseChannel1bit(manager()).engine(input);
    // Zero needs its own test because 0 % 8 is 0.
    if (header->bits_per_sample == 0 || header->bits_per_sample % 8 != 0) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_ReverseChannel::engine()", "zelk_reversechannel", 61});
        return nullptr;
    }
    return ZELK_ReverseChannel8xNbits(manager()).engine(input);
}

}  // namespace zelk
