/*
 * Binds the shared front end to the unsigned engine, reading 8-bit samples as unsigned char and
 * handing any other depth to the unsigned short engine.
 */
#include "zelk_lutu8xnbits.h"

#include "zelk_lutfrontend.h"
#include "zelk_lutu8xnbitsengine_templ.h"

namespace zelk {

ZELK_Engine* ZELK_LutU8xNbits::engine(ZELK_Engine* input, const ZELK_LutData* table,
                                      const ZELK_ColorType* color)
{
    return lut_engine<ZELK_LutU8xNbitsEngine, unsigned char, unsigned short>(
        manager(), input, table, color, {"ZELK_LutU8xNbits::engine()", "zelk_lutu8xnbits", 54});
}

}  // namespace zelk
