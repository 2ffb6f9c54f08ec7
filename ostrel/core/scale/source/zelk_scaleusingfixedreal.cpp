#include "zelk_scaleusingfixedreal.h"

#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_report.h"

namespace zelk {

ZELK_Engine* ZELK_ScaleUsingFixedReal::engine(ZELK_Engine* input, std::uint32_t width,
                                              std::uint32_t height)
{
    const ZELK_Header* header = input != nullptr ? input->header() : nullptr;
    if (header == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_ScaleUsingFixedReal::engine()", "zelk_scaleusingfixedreal", 34});
        return nullptr;
    }
    return engine(input, width, height, header->bits_per_sample <= 8);
}

}  // namespace zelk
