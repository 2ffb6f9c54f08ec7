/*
 * Picks the cheapest route to the requested width: the input itself, replication by a whole
 * factor, or the general nearest-neighbour engine.
 */
#include "zelk_scalewidthnn.h"

#include "zelk_buildengine.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_scalewidthire.h"
#include "zelk_scalewidthnnengine.h"

namespace zelk {

ZELK_Engine* ZELK_ScaleWidthNN::engine(ZELK_Engine* input, std::uint32_t width)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_ScaleWidthNN::engine()", "zelk_scalewidthnn", 53});
    if (header == nullptr)
        return nullptr;
    if (width == header->width)
        return input;
    // The zero test guards the remainder and the division. From width 100, a request for 300
    // becomes factor 3, while 250 needs the general engine.
    if (header->width != 0 && width % header->width == 0)
        return ZELK_ScaleWidthIRE(manager()).engine(input, width / header->width);
    return build_engine<ZELK_ScaleWidthNNEngine>(manager(), input, width);
}

}  // namespace zelk
