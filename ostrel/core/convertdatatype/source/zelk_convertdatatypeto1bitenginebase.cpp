/*
 * Prepares a line engine for 1-bit output: it runs the checks, stores scale and threshold, splits
 * the line into whole bytes and leftover samples, and sizes the destination block.
 */
#include "zelk_bytecount.h"
#include "zelk_convertdatatypeto1bitengine_templ.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_ConvertDataTypeTo1bitEngineBase::initiate_threshold(
    const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst, const ZELK_DataType* type,
    double scale, double offset, std::uint16_t t_bits)
{
    const char* function = "ZELK_ConvertDataTypeTo1bitEngine::initiate()";
    const char* file = "zelk_convertdatatypeto1bitengine_templ";
    if (!check_version(manager(), {function, file, 93}))
        return false;
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    const std::uint16_t bits = header->bits_per_sample;
    // The width must match T, because process_line() steps through the source line in units of T.
    if ((bits != 8 && bits != 16 && bits != 32 && bits != 64) || bits != t_bits ||
        !header->palette.is_empty()) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {function, file, 103});
        return false;
    }
    scale_ = scale;
    threshold_ = 0.5 - offset;
    // At least a byte per sample: the count fits, as the input line does.
    const std::uint32_t samples = std::uint32_t{header->channels} * header->width;
    // For 3 channels and a width of 5 there are 15 samples: one whole byte, then 7 samples in a
    // last, partly filled byte.
    whole_bytes_ = samples / 8;
    samples_left_ = static_cast<std::uint8_t>(samples % 8);
    if (!output_header().data_type(type))
        return false;
    output_header().bits_per_sample = 1;
    return dst->block_bytes(output_line_bytes());
}

}  // namespace zelk
