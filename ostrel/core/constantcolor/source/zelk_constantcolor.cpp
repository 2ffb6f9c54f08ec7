/*
 * Passes each call on, arguments untouched, to the ZELK_ConstantColorRaw overload for the same
 * value type, through a temporary built on this object's manager. Nothing is checked or reported
 * here, so a null header or values pointer is refused there.
 */
#include "zelk_constantcolor.h"

#include "zelk_constantcolorraw.h"

namespace zelk {

ZELK_Engine* ZELK_ConstantColor::engine(const ZELK_Header* header,
                                        const ZELK_Vector<double>* values)
{
    return ZELK_ConstantColorRaw(manager()).engine(header, values);
}

ZELK_Engine* ZELK_ConstantColor::engine(const ZELK_Header* header, const ZELK_Vector<float>* values)
{
    return ZELK_ConstantColorRaw(manager()).engine(header, values);
}

ZELK_Engine* ZELK_ConstantColor::engine(const ZELK_Header* header,
                                        const ZELK_Vector<unsigned int>* values)
{
    return ZELK_ConstantColorRaw(manager()).engine(header, values);
}

ZELK_Engine* ZELK_ConstantColor::engine(const ZELK_Header* header, const ZELK_Vector<int>* values)
{
    return ZELK_ConstantColorRaw(manager()).engine(header, values);
}

}  // namespace zelk
