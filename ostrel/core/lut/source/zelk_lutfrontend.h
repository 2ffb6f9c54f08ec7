// The shape shared by the two lookup-table front ends: refuse a null input or one without header
// at site, pick the engine member by the input's depth (Tin: 8 bits gives the 8-bit type, any
// other depth the 16-bit type, whose initiate refuses what is not 16 bits) and by the table
// (Tout: its bits and data type by sample_code_by_width), then build and register it. A null table
// gets the unsigned char member, whose initiate refuses it with the other table faults.
#pragma once

#include <cstdint>

#include "zelk_buildengine.h"
#include "zelk_datatype.h"
#include "zelk_header.h"
#include "zelk_lutdata.h"
#include "zelk_lutengine.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

namespace lut_detail {

template <template <class, class> class Engine, class Tin>
ZELK_LutEngine* create_for_table(ZELK_Manager* manager, const ZELK_LutData* table)
{
    const std::uint16_t bits = table != nullptr ? table->bits_per_sample : 8;
    const ZELK_DataType* type = table != nullptr ? table->data_type : ZELK_DataType::u_integer;
    return visit_sample_by_width(type, bits, [&](auto sample) -> ZELK_LutEngine* {
        return create<Engine<Tin, typename decltype(sample)::type>>(manager);
    });
}

}  // namespace lut_detail

template <template <class, class> class Engine, class Tin8, class Tin16>
ZELK_Engine* lut_engine(ZELK_Manager* manager, ZELK_Engine* input, const ZELK_LutData* table,
                        const ZELK_ColorType* color, const ZELK_ReportSite& site)
{
    const ZELK_Header* header = input_header(manager, input, site);
    if (header == nullptr)
        return nullptr;
    ZELK_SrcBuffer* src = input->src_buffer();
    ZELK_DstBuffer* dst = manager->create_buffer();
    ZELK_LutEngine* engine = header->bits_per_sample == 8
                                 ? lut_detail::create_for_table<Engine, Tin8>(manager, table)
                                 : lut_detail::create_for_table<Engine, Tin16>(manager, table);
    if (engine != nullptr && !ZELK_EngineCreator::initiate_or_destroy(
                                 engine, engine->initiate(header, src, dst, table, color)))
        engine = nullptr;
    return ZELK_EngineCreator::regist_engine(engine, src, dst);
}

}  // namespace zelk
