/*
 * Decides how a change of width is made: not at all, by replicating a single pixel column, or by a
 * cubic engine. Both shortcuts are tested before an engine is built.
 */
#include "zelk_scalewidthcc.h"

#include "zelk_cubicpass.h"
#include "zelk_openingchecks.h"
#include "zelk_scalewidthccengine.h"
#include "zelk_scalewidthnn.h"

namespace zelk {

ZELK_Engine* ZELK_ScaleWidthCC::engine(ZELK_Engine* input, std::uint32_t width, bool fixed,
                                       double a)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_ScaleWidthCC::engine()", "zelk_scalewidthcc", 76});
    if (header == nullptr)
        return nullptr;
    if (width == header->width)
        return input;
    if (header->width == 1)
        return ZELK_ScaleWidthNN(manager()).engine(input, width);
    // The engine is passed as a template, not a class, so its sample type T and weight type W are
    // still open here.
    return ZELK_CubicPass<ZELK_ScaleWidthCCEngine>::build(
        manager(), input, width, fixed, a, "ZELK_ScaleWidthCC::engine()", "zelk_scalewidthcc");
}

}  // namespace zelk
