/*
 * Prepares the state that the line loops of the general and the fixed-point engines read. The
 * checks run before any member is set, and the output header and block size come last, so a false
 * return means the engine is not ready for lines.
 */
#include "zelk_convertdatatype8xnbitsenginebase.h"

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_ConvertDataType8xNbitsEngineBase::initiate_conversion(
    const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst, const ZELK_DataType* type,
    std::uint16_t bits, double scale, double offset, std::uint16_t src_bits, std::uint16_t dst_bits)
{
    const char* function = "ZELK_ConvertDataType8xNbitsEngine::initiate()";
    const char* file = "zelk_convertdatatype8xnbitsengine_templ";
    if (!check_version(manager(), {function, file, 93}))
        return false;
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    // The loop steps by the width of Src, so a header of another depth would make it read wrong
    // offsets.
    if (!header->palette.is_empty() || header->bits_per_sample != src_bits) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {function, file, 103});
        return false;
    }
    std::uint32_t line = 0;
    // On success line holds the output line's byte count, which sizes the destination block at the
    // end.
    if (bits != dst_bits || !line_bytes(bits, header->channels, header->width, line)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {function, file, 110});
        return false;
    }
    scale_ = scale;
    offset_ = offset;
    // The input line fits in 32 bits and holds at least a byte per sample.
    samples_ = std::uint32_t{header->channels} * header->width;
    if (!output_header().data_type(type))
        return false;
    output_header().bits_per_sample = bits;
    return dst->block_bytes(line);
}

}  // namespace zelk
