/*
 * Turns sample types known at run time into an engine compiled for one Src and Dst pair. engine()
 * reads the source pair from the checked header and fixes Src; build_from then fixes Dst from the
 * requested pair and builds the engine. The scale and offset pass through unchanged.
 */
#include "zelk_convertdatatype8xnbits.h"

#include "zelk_buildengine.h"
#include "zelk_convertdatatype8xnbitsengine_templ.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_sampletype.h"

namespace zelk {

namespace {

// One dispatcher per source type: the target pair picks Dst.
template <class Src>
ZELK_Engine* build_from(ZELK_Manager* manager, ZELK_Engine* input, const ZELK_DataType* type,
                        std::uint16_t bits, double scale, double offset)
{
    // The visitor's argument serves for its type alone, read through decltype; its value is not
    // used.
    return visit_sample_by_width(type, bits, [&](auto d) {
        using Engine = ZELK_ConvertDataType8xNbitsEngine<Src, typename decltype(d)::type>;
        return build_engine<Engine>(manager, input, type, bits, scale, offset);
    });
}

}  // namespace

ZELK_Engine* ZELK_ConvertDataType8xNbits::engine(ZELK_Engine* input, const ZELK_DataType* type,
                                                 std::uint16_t bits, double scale, double offset)
{
    const ZELK_Header* header =
        input_header(manager(), input,
                     {"ZELK_ConvertDataType8xNbits::engine()", "zelk_convertdatatype8xnbits", 58});
    // The header is dereferenced below, so a null one must end the call here.
    if (header == nullptr)
        return nullptr;
    return visit_sample_by_width(header->data_type(), header->bits_per_sample, [&](auto s) {
        return build_from<typename decltype(s)::type>(manager(), input, type, bits, scale, offset);
    });
}

}  // namespace zelk
