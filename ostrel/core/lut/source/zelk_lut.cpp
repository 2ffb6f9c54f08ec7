/*
 * Chooses the signed or unsigned front end from the input's data type and passes the request on
 * unchanged, leaving the checks of depth and table to the engine's initiate.
 */
#include "zelk_lut.h"

#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_luts8xnbits.h"
#include "zelk_lutu8xnbits.h"
#include "zelk_openingchecks.h"

namespace zelk {

ZELK_Engine* ZELK_Lut::engine(ZELK_Engine* input, const ZELK_LutData* table,
                              const ZELK_ColorType* color)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_Lut::engine()", "zelk_lut", 48});
    if (header == nullptr)
        return nullptr;
    if (header->data_type() == ZELK_DataType::u_integer)
        return ZELK_LutU8xNbits(manager()).engine(input, table, color);
    // Everything that is not u_integer arrives here; the signed engine's initiate refuses types
    // other than s_integer.
    return ZELK_LutS8xNbits(manager()).engine(input, table, color);
}

}  // namespace zelk
