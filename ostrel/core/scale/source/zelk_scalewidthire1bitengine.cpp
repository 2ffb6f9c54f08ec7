/*
 * Widens 1-bit lines through a lookup table. initiate checks the request, allocates and fills the
 * table and sets the block sizes; execute then handles one line per call with that table, and
 * terminate frees it before the base class terminates.
 */
#include "zelk_scalewidthire1bitengine.h"

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_nearestrows.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_scaletables.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_ScaleWidthIRE1BitEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                            ZELK_DstBuffer* dst, std::uint32_t factor)
{
    const char* method = "ZELK_ScaleWidthIRE1BitEngine::initiate()";
    const char* file = "zelk_scalewidthire1bitengine";
    if (!check_version(manager(), {method, file, 97}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    std::uint32_t out_width = 0;
    std::uint32_t table_bytes = 0;
    if (factor == 0 || !multiply_bytes(header->width, factor, out_width) ||
        !replicate_1bit_table_bytes(factor, table_bytes)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 106});
        return false;
    }
    if (header->bits_per_sample != 1 || header->channels != 1 ||
        !ZELK_EncodeType::is_raw(header->encode_type())) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 112});
        return false;
    }
    factor_ = factor;
    in_width_ = header->width;
    // Rounds up to whole bytes: a width of 10 gives (10 + 7) / 8 = 2.
    in_line_bytes_ = (in_width_ + 7) / 8;
    out_line_bytes_ = static_cast<std::uint32_t>(line_bytes_64(1, 1, out_width));
    table_ = new_scale_table<unsigned char>(manager(), table_bytes, {method, file, 106});
    if (table_ == nullptr)
        return false;
    build_replicate_1bit_table(factor, table_);
    output_header().width = out_width;
    return src->block_bytes(in_line_bytes_) && dst->block_bytes(out_line_bytes_);
}

bool ZELK_ScaleWidthIRE1BitEngine::execute()
{
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* line = dst->get();
    if (line == nullptr)
        return false;
    ZELK_SrcBuffer* src = input_buffer();
    // The input line is read straight into the output block. It fits because the factor is at
    // least 1, so the output line is never shorter than the input line.
    if (!src->get(line, nullptr)) {
        dst->release(0);
        return false;
    }
    // The source block can go back before the widening, which works only on the copy in line.
    const bool released = src->release();
    replicate_1bit_line_in_place(line, in_width_, factor_, table_);
    // The destination's release stands first in the && so that it runs even when the source's
    // release failed.
    return dst->release(out_line_bytes_) && released;
}

bool ZELK_ScaleWidthIRE1BitEngine::terminate()
{
    free_scale_table(manager(), table_);
    return ZELK_ProcessEngine::terminate();
}

}  // namespace zelk
