/*
 * Binds the shared front end to the signed engine, reading 8-bit samples as char and handing any
 * other depth to the short engine.
 */
#include "zelk_luts8xnbits.h"

#include "zelk_lutfrontend.h"
#include "zelk_luts8xnbitsengine_templ.h"

namespace zelk {

ZELK_Engine* ZELK_LutS8xNbits::engine(ZELK_Engine* input, const ZELK_LutData* table,
                                      const ZELK_ColorType* color)
{
    return lut_engine<ZELK_LutS8xNbitsEngine, char, short>(
        manager(), input, table, color, {"ZELK_LutS8xNbits::engine()", "zelk_luts8xnbits", 52});
}

}  // namespace zelk
