/*
 * Chooses the saturating or the wrapping front end by limit and hands on the other arguments
 * unchanged, returning whatever engine that one gives.
 */
#include "zelk_shiftdata.h"

#include "zelk_shiftdatanl.h"
#include "zelk_shiftdatawl.h"

namespace zelk {

ZELK_Engine* ZELK_ShiftData::engine(ZELK_Engine* image, const ZELK_DataType* type,
                                    std::uint16_t bits, std::int16_t shift, bool limit)
{
    if (limit)
        return ZELK_ShiftDataWL(manager()).engine(image, type, bits, shift);
    return ZELK_ShiftDataNL(manager()).engine(image, type, bits, shift);
}

}  // namespace zelk
