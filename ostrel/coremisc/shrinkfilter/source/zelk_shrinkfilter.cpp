#include "zelk_shrinkfilter.h"

#include "zelk_buildengine.h"
#include "zelk_header.h"
#include "zelk_report.h"
#include "zelk_shrinkfilterengine.h"

namespace zelk {

ZELK_Engine* ZELK_ShrinkFilter::engine(const ZELK_Engine* input, const ZELK_KernelAttr* window,
                                       unsigned char target, unsigned char fill)
{
    // Taking a source changes the input engine's output side, not the input as an image.
    auto* in = const_cast<ZELK_Engine*>(input);
    if (in == nullptr || in->header() == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_ShrinkFilter::engine()", "zelk_shrinkfilter", 49});
        return nullptr;
    }
    return build_engine<ZELK_ShrinkFilterEngine>(manager(), in, window, target, fill);
}

}  // namespace zelk
