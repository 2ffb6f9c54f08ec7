/*
 * Turns a new width into the line sizes that derived engines rely on, refusing widths whose lines
 * cannot be counted, then passes on the output width and both block sizes.
 */
#include "zelk_scalewidthengine.h"

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_ScaleWidthEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                     ZELK_DstBuffer* dst, std::uint32_t width)
{
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    const ZELK_ReportSite site{"ZELK_ScaleWidthEngine::initiate()", "zelk_scalewidthengine", 56};
    // A line that leaves 32 bits is refused like a width of 0: no buffer can hold it.
    if (width == 0 ||
        !line_bytes(header->bits_per_sample, header->channels, header->width, in_line_bytes_) ||
        !line_bytes(header->bits_per_sample, header->channels, width, out_line_bytes_)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, site);
        return false;
    }
    in_width_ = header->width;
    out_width_ = width;
    channels_ = header->channels;
    output_header().width = width;
    // Runs last, once both sizes are known. The source is asked first; if it refuses, the
    // destination's block size is not set and initiate fails.
    return input_buffer()->block_bytes(in_line_bytes_) && dst->block_bytes(out_line_bytes_);
}

}  // namespace zelk
