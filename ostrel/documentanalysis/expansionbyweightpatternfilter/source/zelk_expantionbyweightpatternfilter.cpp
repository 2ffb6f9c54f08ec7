/*
 * Checks the request and hands it to the engine that does the filtering; no pixel is read here,
 * and the engine's initiate() repeats the kernel checks before copying.
 */
#include "zelk_expantionbyweightpatternfilter.h"

#include "zelk_buildengine.h"
#include "zelk_expantionbyweightpatternfilterengine.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

ZELK_Engine* ZELK_ExpansionByWeightPatternFilter::engine(ZELK_Engine* input, unsigned int threshold,
                                                         const ZELK_Kernel<unsigned int>* pattern,
                                                         const ZELK_Kernel<unsigned int>* expansion,
                                                         const ZELK_Kernel<double>* weights)
{
    const char* method = "ZELK_ExpansionByWeightPatternFilter::engine()";
    const char* file = "zelk_expantionbyweightpatternfilter";
    // Both kernel pointers are tested as part of this call, because the shape comparison below
    // dereferences them. weights is left untested: the engine ignores it, so a null one passes.
    if (input_header(manager(), input, {method, file, 69},
                     pattern != nullptr && expansion != nullptr) == nullptr)
        return nullptr;
    if (pattern->width != expansion->width || pattern->height != expansion->height ||
        pattern->anchor_x != expansion->anchor_x || pattern->anchor_y != expansion->anchor_y) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 75});
        return nullptr;
    }
    return build_engine<ZELK_ExpansionByWeightPatternFilterEngine>(manager(), input, threshold,
                                                                   pattern, expansion, weights);
}

}  // namespace zelk
