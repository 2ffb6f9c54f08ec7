#include "zelk_scalewidthnn.h"

#include "zelk_buildengine.h"
#include "zelk_header.h"
#include "zelk_report.h"
#include "zelk_scalewidthire.h"
#include "zelk_scalewidthnnengine.h"

namespace zelk {

ZELK_Engine* ZELK_ScaleWidthNN::engine(ZELK_Engine* input, std::uint32_t width)
{
    const ZELK_Header* header = input != nullptr ? input->header() : nullptr;
    if (header == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_ScaleWidthNN::engine()", "zelk_scalewidthnn", 53});
        return nullptr;
    }
    if (width == header->width)
        return input;
    if (header->width != 0 && width % header->width == 0)
        return ZELK_ScaleWidthIRE(manager()).engine(input, width / header->width);
    return build_engine<ZELK_ScaleWidthNNEngine>(manager(), input, width);
}

}  // namespace zelk
