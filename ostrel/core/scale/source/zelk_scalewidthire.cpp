/*
 * Chooses the enlargement creator from the sample depth in the input's header and hands the call
 * on.
 */
#include "zelk_scalewidthire.h"

#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_scalewidthire1bit.h"
#include "zelk_scalewidthire8xnbits.h"

namespace zelk {

ZELK_Engine* ZELK_ScaleWidthIRE::engine(ZELK_Engine* input, std::uint32_t factor)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_ScaleWidthIRE::engine()", "zelk_scalewidthire", 67});
    if (header == nullptr)
        return nullptr;
    // The factor is not tested here: 1 returns the input in either creator, 0 is refused by the
    // engine's initiate.
    if (header->bits_per_sample == 1)
        return ZELK_ScaleWidthIRE1Bit(manager()).engine(input, factor);
    return ZELK_ScaleWidthIRE8xNBits(manager()).engine(input, factor);
}

}  // namespace zelk
