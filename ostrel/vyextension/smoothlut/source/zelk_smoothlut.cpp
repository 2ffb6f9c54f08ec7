#include "zelk_smoothlut.h"

#include "zelk_buildengine.h"
#include "zelk_header.h"
#include "zelk_report.h"
#include "zelk_smoothlutengine.h"

namespace zelk {

ZELK_Engine* ZELK_SmoothLUT::engine(const ZELK_Engine* input, const ZELK_LutData* table)
{
    // Taking a source changes the input engine's output side, not the input as an image.
    auto* in = const_cast<ZELK_Engine*>(input);
    if (in == nullptr || in->header() == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_SmoothLUT::engine()", "zelk_smoothlut", 61});
        return nullptr;
    }
    return build_engine<ZELK_SmoothLUTEngine>(manager(), in, table);
}

}  // namespace zelk
