/*
 * Sets up the state shared by the line-by-line height engines. A derived initiate() calls it
 * before its own work and then sets position_ itself, usually from the ratio_ computed here.
 */
#include "zelk_scaleheightengine.h"

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_ScaleHeightEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                      ZELK_DstBuffer* dst, std::uint32_t height)
{
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    // Height 0 has to be refused before it becomes the divisor of ratio_.
    if (height == 0 || !header->line_bytes(line_bytes_)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_ScaleHeightEngine::initiate()", "zelk_scaleheightengine", 58});
        return false;
    }
    in_height_ = header->height;
    out_height_ = height;
    // Input lines per output line: 300 lines to 200 gives 1.5.
    ratio_ = static_cast<double>(in_height_) / static_cast<double>(out_height_);
    output_header().height = height;
    return input_buffer()->block_bytes(line_bytes_) && dst->block_bytes(line_bytes_);
}

}  // namespace zelk
