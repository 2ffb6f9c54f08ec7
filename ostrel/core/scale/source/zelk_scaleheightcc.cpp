/*
 * Picks the least work that gives the new height: the input itself, line replication or a cubic
 * engine. Equality is tested first, so a one-line input asked for one line comes back unchanged.
 */
#include "zelk_scaleheightcc.h"

#include "zelk_cubicpass.h"
#include "zelk_openingchecks.h"
#include "zelk_scaleheightccengine.h"
#include "zelk_scaleheightnn.h"

namespace zelk {

ZELK_Engine* ZELK_ScaleHeightCC::engine(ZELK_Engine* input, std::uint32_t height, bool fixed,
                                        double a)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_ScaleHeightCC::engine()", "zelk_scaleheightcc", 76});
    if (header == nullptr)
        return nullptr;
    if (height == header->height)
        return input;
    // Every height is a multiple of 1, so the nearest-neighbour front end always turns this case
    // into integer replication.
    if (header->height == 1)
        return ZELK_ScaleHeightNN(manager()).engine(input, height);
    return ZELK_CubicPass<ZELK_ScaleHeightCCEngine>::build(
        manager(), input, height, fixed, a, "ZELK_ScaleHeightCC::engine()", "zelk_scaleheightcc");
}

}  // namespace zelk
