/*
 * Accepts raw 1-bit unsigned lines and reverses the channels of each pixel by handing one line at
 * a time to the 1-bit row kernel. initiate stores the channel count, width and line size that
 * process_line reads, so it must succeed first.
 */
#include "zelk_reversechannel1bitengine.h"

#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_reversechannelrow.h"

namespace zelk {

bool ZELK_ReverseChannel1bitEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                             ZELK_DstBuffer* dst)
{
    if (!check_version(manager(), {"ZELK_ReverseChannel1bitEngine::initiate()",
                                   "zelk_reversechannel1bitengine", 130}))
        return false;
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    if (!ZELK_EncodeType::is_raw(header->encode_type()) || header->bits_per_sample != 1 ||
        header->data_type() != ZELK_DataType::u_integer) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_ReverseChannel1bitEngine::initiate()", "zelk_reversechannel1bitengine", 138});
        return false;
    }
    channels_ = header->channels;
    width_ = header->width;
    // The line-to-line initiate has checked that the line fits.
    header->line_bytes(line_bytes_);
    return dst->block_bytes(line_bytes_);
}

bool ZELK_ReverseChannel1bitEngine::process_line(const unsigned char* src_line,
                                                 unsigned char* dst_line)
{
    // The kernel clears line_bytes_ bytes before it sets bits, so the bits after the last pixel
    // stay zero: 9 pixels of 3 channels fill 27 bits and leave 5 zero bits in the fourth byte.
    reverse_channel_row_1bit(src_line, dst_line, width_, channels_, line_bytes_);
    return true;
}

}  // namespace zelk
