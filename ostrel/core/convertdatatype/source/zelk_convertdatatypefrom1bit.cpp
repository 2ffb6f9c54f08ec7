/*
 * Chooses the engine that expands 1-bit samples by the target's sample type alone, since the
 * source type has no influence on the choice.
 */
#include "zelk_convertdatatypefrom1bit.h"

#include "zelk_buildengine.h"
#include "zelk_convertdatatypefrom1bitengine_templ.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_sampletype.h"

namespace zelk {

ZELK_Engine* ZELK_ConvertDataTypeFrom1bit::engine(ZELK_Engine* input, const ZELK_DataType* type,
                                                  std::uint16_t bits, double scale, double offset)
{
    // Only the null test of the header matters here; its palette and depth are tested when the
    // engine is initiated.
    if (input_header(manager(), input,
                     {"ZELK_ConvertDataTypeFrom1bit::engine()", "zelk_convertdatatypefrom1bit",
                      58}) == nullptr)
        return nullptr;
    return visit_sample_by_width(type, bits, [&](auto t) {
        using Engine = ZELK_ConvertDataTypeFrom1bitEngine<typename decltype(t)::type>;
        return build_engine<Engine>(manager(), input, type, bits, scale, offset);
    });
}

}  // namespace zelk
