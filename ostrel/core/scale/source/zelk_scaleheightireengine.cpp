/*
 * Writes each input line as a whole block of identical lines. initiate() sets the block sizes, one
 * line for the source and factor lines for the destination; execute() reads straight into the
 * destination block and copies within it, so the engine needs no line buffer of its own.
 */
#include "zelk_scaleheightireengine.h"

#include "zelk_bytecount.h"
#include "zelk_checkscaleheader.h"
#include "zelk_dstbuffer.h"
#include "zelk_nearestrows.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_ScaleHeightIREEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                         ZELK_DstBuffer* dst, std::uint32_t factor)
{
    const char* method = "ZELK_ScaleHeightIREEngine::initiate()";
    const char* file = "zelk_scaleheightireengine";
    if (!check_version(manager(), {method, file, 91}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    // With 1000 lines of 500 bytes and factor 3, out_height_ becomes 3000 and block 1500.
    std::uint32_t block = 0;
    // The output height and the block of factor lines must fit in 32 bits.
    if (factor == 0 || !multiply_bytes(header->height, factor, out_height_) ||
        !header->line_bytes(line_bytes_) || !multiply_bytes(line_bytes_, factor, block)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 100});
        return false;
    }
    if (!check_scale_header(*header)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 106});
        return false;
    }
    factor_ = factor;
    output_header().height = out_height_;
    return src->block_bytes(line_bytes_) && dst->block_bytes(block);
}

bool ZELK_ScaleHeightIREEngine::execute()
{
    // produced_ grows by factor_ and out_height_ is a multiple of it, so the count lands exactly
    // on the end: 2 lines with factor 3 give 0, 3, 6.
    if (produced_ >= out_height_)
        return false;
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* block = dst->get();
    if (block == nullptr)
        return false;
    ZELK_SrcBuffer* src = input_buffer();
    if (!src->get(block, nullptr)) {
        // The block is already taken, so it is given back with no bytes in it.
        dst->release(0);
        return false;
    }
    // The result is kept for later, so that the filled block is still released when this call
    // fails.
    const bool released = src->release();
    replicate_lines(block, line_bytes_, factor_);
    produced_ += factor_;
    // initiate() has checked that this product fits in 32 bits.
    return dst->release(line_bytes_ * factor_) && released;
}

}  // namespace zelk
