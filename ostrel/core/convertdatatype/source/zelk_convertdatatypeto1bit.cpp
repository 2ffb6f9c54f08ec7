/*
 * Chooses, from the input header's data type and bit width, the one engine instantiation that
 * reads such samples, and builds it with the caller's target type, scale and offset.
 */
#include "zelk_convertdatatypeto1bit.h"

#include "zelk_buildengine.h"
#include "zelk_convertdatatypeto1bitengine_templ.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_sampletype.h"

namespace zelk {

ZELK_Engine* ZELK_ConvertDataTypeTo1bit::engine(ZELK_Engine* input, const ZELK_DataType* type,
                                                double scale, double offset)
{
    const ZELK_Header* header =
        input_header(manager(), input,
                     {"ZELK_ConvertDataTypeTo1bit::engine()", "zelk_convertdatatypeto1bit", 57});
    // Without a header there is no sample type to choose by, so null goes back before an engine is
    // built.
    if (header == nullptr)
        return nullptr;
    return visit_sample_by_width(header->data_type(), header->bits_per_sample, [&](auto t) {
        using Engine = ZELK_ConvertDataTypeTo1bitEngine<typename decltype(t)::type>;
        return build_engine<Engine>(manager(), input, type, scale, offset);
    });
}

}  // namespace zelk
