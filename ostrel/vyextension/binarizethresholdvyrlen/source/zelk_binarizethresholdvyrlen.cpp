/*
 * Checks the input, then hands the same engine back or builds the threshold engine on it. Which
 * formats can be thresholded is decided in that engine's initiate, not here.
 */
#include "zelk_binarizethresholdvyrlen.h"

#include "zelk_binarizethresholdvyrlenengine.h"
#include "zelk_buildengine.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"

namespace zelk {

ZELK_Engine* ZELK_BinarizeThresholdVYRLEN::engine(ZELK_Engine* input, unsigned int threshold)
{
    const ZELK_Header* header = input_header(
        manager(), input,
        {"ZELK_BinarizeThresholdVYRLEN::engine()", "zelk_binarizethresholdvyrlen", 63});
    if (header == nullptr)
        return nullptr;
    // Both tests are needed: a 1-bit image in another encoding goes on to the build.
    if (header->bits_per_sample == 1 && header->encode_type() == ZELK_EncodeType_vy_rle::instance())
        return input;
    return build_engine<ZELK_BinarizeThresholdVYRLENEngine>(manager(), input,
                                                            std::uint32_t{threshold});
}

}  // namespace zelk
