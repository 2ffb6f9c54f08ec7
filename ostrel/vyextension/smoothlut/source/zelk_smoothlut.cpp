#include "zelk_smoothlut.h"

#include "zelk_buildengine.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_smoothlutengine.h"

namespace zelk {

ZELK_Engine* ZELK_SmoothLUT::engine(const ZELK_Engine* input, const ZELK_LutData* table)
{
    // Taking a source changes the input engine's output side, not the input as an image.
    auto* in = const_cast<ZELK_Engine*>(input);
    if (input_header(manager(), in, {"ZELK_SmoothLUT::engine()", "zelk_smoothlut", 61}) == nullptr)
        return nullptr;
    return build_engine<ZELK_SmoothLUTEngine>(manager(), in, table);
}

}  // namespace zelk
