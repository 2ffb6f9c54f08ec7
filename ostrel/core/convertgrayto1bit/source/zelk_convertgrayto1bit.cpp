/*
 * Hands the input itself back when its samples already have one bit, and otherwise builds the
 * engine that thresholds it; a null header ends the call with null.
 */
#include "zelk_convertgrayto1bit.h"

#include "zelk_buildengine.h"
#include "zelk_convertgrayto1bitengine.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"

namespace zelk {

ZELK_Engine* ZELK_ConvertGrayTo1bit::engine(ZELK_Engine* input, unsigned int threshold, bool invert)
{
    const ZELK_Header* header = input_header(
        manager(), input, {"ZELK_ConvertGrayTo1bit::engine()", "zelk_convertgrayto1bit", 47});
    if (header == nullptr)
        return nullptr;
    // Threshold and invert are not looked at on this path, so neither changes a 1-bit image.
    if (header->bits_per_sample == 1)
        return input;
    return build_engine<ZELK_ConvertGrayTo1bitEngine>(manager(), input, threshold, invert);
}

}  // namespace zelk
