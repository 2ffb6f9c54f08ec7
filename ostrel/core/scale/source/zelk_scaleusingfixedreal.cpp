/*
 * Derives the fixed flag from the sample depth and leaves the scaling itself to the derived class.
 */
#include "zelk_scaleusingfixedreal.h"

#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"

namespace zelk {

ZELK_Engine* ZELK_ScaleUsingFixedReal::engine(ZELK_Engine* input, std::uint32_t width,
                                              std::uint32_t height)
{
    const ZELK_Header* header = input_header(
        manager(), input, {"ZELK_ScaleUsingFixedReal::engine()", "zelk_scaleusingfixedreal", 34});
    if (header == nullptr)
        return nullptr;
    // A virtual call to the pure overload: 8-bit samples pass true, 16-bit samples false.
    return engine(input, width, height, header->bits_per_sample <= 8);
}

}  // namespace zelk
