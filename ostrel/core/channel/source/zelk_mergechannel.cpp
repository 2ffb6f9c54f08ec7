/*
 * Picks the merger by the first input's bits per sample and hands it the whole list; the other
 * inputs are not looked at here.
 */
#include "zelk_mergechannel.h"

#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_mergechannel1bit.h"
#include "zelk_mergechannel8xnbits.h"
#include "zelk_openingchecks.h"

namespace zelk {

ZELK_Engine* ZELK_MergeChannel::engine(const ZELK_Vector<ZELK_Engine*>& inputs,
                                       const ZELK_ColorType* color_type)
{
    // An empty list is treated as a null first input, so inputs[0] is not read and both cases
    // share one report.
    const ZELK_Header* first =
        input_header(manager(), inputs.size() != 0 ? inputs[0] : nullptr,
                     {"ZELK_MergeChannel::engine()", "zelk_mergechannel", 50});
    if (first == nullptr)
        return nullptr;
    if (inputs.size() == 1)
        return inputs[0];
    if (first->bits_per_sample == 1)
        return ZELK_MergeChannel1bit(manager()).engine(inputs, color_type);
    return ZELK_MergeChannel8xNbits(manager()).engine(inputs, color_type);
}

}  // namespace zelk
