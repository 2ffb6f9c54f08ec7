/*
 * Passes on a range of an image's lines, handling one input line per execute call. The initiate
 * method checks the format and the range, fixes the range and sets one-line blocks on both
 * buffers. After that execute compares a count of lines read with the range to decide whether to
 * discard a line, deliver it or stop.
 */
#include "zelk_cropheightengine.h"

#include "zelk_croprows.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

namespace {

bool crop_sample_type(const ZELK_Header& header)
{
    const ZELK_DataType* type = header.data_type();
    const unsigned bits = header.bits_per_sample;
    return ZELK_EncodeType::is_raw(header.encode_type()) &&
           (type == ZELK_DataType::u_integer || type == ZELK_DataType::s_integer ||
            type == ZELK_DataType::floating) &&
           (bits == 1 || bits == 8 || bits == 16 || bits == 32 || bits == 64);
}

}  // namespace

bool ZELK_CropHeightEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                     ZELK_DstBuffer* dst, std::uint32_t top, std::uint32_t height)
{
    const char* method = "ZELK_CropHeightEngine::initiate()";
    const char* file = "zelk_cropheightengine";
    if (!check_version(manager(), {method, file, 97}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    // The order matters: the line size is asked for only once the format is accepted, and it is
    // stored for the block sizes and the output commit.
    if (!crop_sample_type(*header) || !header->line_bytes(line_bytes_)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 106});
        return false;
    }
    // A height running past the bottom is not refused but cut below: 10 lines with top 7 and
    // height 5 give 3 lines and an end of 10.
    if (top >= header->height || height == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 112});
        return false;
    }
    top_ = top;
    height_ = crop_cut(header->height, top, height);
    end_ = top_ + height_;  // at most the input height
    output_header().height = height_;
    return src->block_bytes(line_bytes_) && dst->block_bytes(line_bytes_);
}

bool ZELK_CropHeightEngine::execute()
{
    ZELK_SrcBuffer* src = input_buffer();
    // Lines above the range are fetched and released without output, yet the call returns true:
    // with top 2, the first two calls deliver nothing.
    if (read_ < top_) {
        if (src->get(nullptr) == nullptr)
            return false;
        ++read_;
        return src->release();
    }
    // Lines below the range are not read at all.
    if (read_ >= end_)
        return false;
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* out = dst->get();
    if (out == nullptr)
        return false;
    // The source writes straight into the output block, which is why that block is obtained first.
    if (!src->get(out, nullptr)) {
        // The input ended early: nothing was delivered, so nothing is given back to the source.
        dst->release(0);
        return false;
    }
    ++read_;
    // The result is kept in a variable so that the source line is released even when the output
    // commit fails; putting both calls in one && with this one first would skip it.
    const bool committed = dst->release(line_bytes_);
    return src->release() && committed;
}

}  // namespace zelk
