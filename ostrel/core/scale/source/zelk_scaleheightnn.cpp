/*
 * Sends a nearest-neighbour height change to the simplest route that fits: the input itself,
 * whole-line repetition or the general engine.
 */
#include "zelk_scaleheightnn.h"

#include "zelk_buildengine.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_scaleheightire.h"
#include "zelk_scaleheightnnengine.h"

namespace zelk {

ZELK_Engine* ZELK_ScaleHeightNN::engine(ZELK_Engine* input, std::uint32_t height)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_ScaleHeightNN::engine()", "zelk_scaleheightnn", 53});
    if (header == nullptr)
        return nullptr;
    if (height == header->height)
        return input;
    // The zero test guards the modulo. 100 lines to 300 gives factor 3; 100 to 250 leaves a
    // remainder of 50 and needs the engine.
    if (header->height != 0 && height % header->height == 0)
        return ZELK_ScaleHeightIRE(manager()).engine(input, height / header->height);
    return build_engine<ZELK_ScaleHeightNNEngine>(manager(), input, height);
}

}  // namespace zelk
