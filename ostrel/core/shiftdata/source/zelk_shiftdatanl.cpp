/*
 * Validates the input image, returns it untouched when the request changes nothing, and otherwise
 * builds the wrapping engine for its sample types.
 */
#include "zelk_shiftdatanl.h"

#include "zelk_openingchecks.h"
#include "zelk_shiftdatabuild.h"
#include "zelk_shiftdatanlengine.h"

namespace zelk {

ZELK_Engine* ZELK_ShiftDataNL::engine(ZELK_Engine* image, const ZELK_DataType* type,
                                      std::uint16_t bits, std::int16_t shift)
{
    const ZELK_Header* header =
        input_header(manager(), image, {"ZELK_ShiftDataNL::engine()", "zelk_shiftdatanl", 53});
    if (header == nullptr)
        return nullptr;
    // All three must match: with equal types a shift of 1 still doubles the samples.
    if (type == header->data_type() && bits == header->bits_per_sample && shift == 0)
        return image;
    return build_shift_engine<ZELK_ShiftDataNLEngine>(manager(), image, type, bits, shift);
}

}  // namespace zelk
