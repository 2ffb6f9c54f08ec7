/*
 * Checks the input engine, picks the interpolating engine by the input's sample depth and
 * registers it with its source and destination buffers. The table arguments pass through
 * untouched; their ranges are checked in the chosen engine's initiate().
 */
#include "zelk_dluttetrahedron.h"

#include "zelk_dluttetrahedronengine_templ.h"
#include "zelk_dstbuffer.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

ZELK_Engine* ZELK_DLutTetrahedron::engine(ZELK_Engine* input, std::uint16_t table_bits,
                                          std::uint16_t outputs, std::uint32_t grid_points,
                                          bool first_slowest, const void* table,
                                          const ZELK_ColorType* color_type)
{
    const ZELK_Header* header = input_header(
        manager(), input, {"ZELK_DLutTetrahedron::engine()", "zelk_dluttetrahedron", 52});
    if (header == nullptr)
        return nullptr;
    ZELK_SrcBuffer* src = input->src_buffer();
    ZELK_DstBuffer* dst = manager()->create_buffer();
    ZELK_Engine* engine = nullptr;
    // The depth fixes both template arguments: 8-bit samples use integer weights, 16-bit samples
    // double fractions. For other depths the engine pointer stays null after the report.
    if (header->bits_per_sample == 8)
        engine = create_initiated<ZELK_DLutTetrahedronEngine<unsigned char, unsigned int>>(
            manager(), header, src, dst, table_bits, outputs, grid_points, first_slowest, table,
            color_type);
    else if (header->bits_per_sample == 16)
        engine = create_initiated<ZELK_DLutTetrahedronEngine<unsigned short, double>>(
            manager(), header, src, dst, table_bits, outputs, grid_points, first_slowest, table,
            color_type);
    else
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_DLutTetrahedron::engine()", "zelk_dluttetrahedron", 83});
    // Reached on failure too, so a null engine goes in together with both buffers.
    return regist_engine(engine, src, dst);
}

}  // namespace zelk
