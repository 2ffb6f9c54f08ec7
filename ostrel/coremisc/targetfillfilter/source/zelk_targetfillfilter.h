// The front end that expand and shrink share: an input that is null or has no header is
// refused at the front end's own site; any other is handed to the engine, which copies the
// window (the caller may destroy it once the engine is built) and checks the rest.
#pragma once

#include "zelk_buildengine.h"
#include "zelk_engine.h"
#include "zelk_kernelattr.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

template <class Engine>
ZELK_Engine* build_target_fill_filter(ZELK_Manager* manager, const ZELK_Engine* input,
                                      const ZELK_KernelAttr* window, unsigned char target,
                                      unsigned char fill, const ZELK_ReportSite& null_site)
{
    // Taking a source changes the input engine's output side, not the input as an image.
    auto* in = const_cast<ZELK_Engine*>(input);
    if (input_header(manager, in, null_site) == nullptr)
        return nullptr;
    return build_engine<Engine>(manager, in, window, target, fill);
}

}  // namespace zelk
