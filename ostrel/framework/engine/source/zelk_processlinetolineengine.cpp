#include "zelk_processlinetolineengine.h"

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_ProcessLineToLineEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                            ZELK_DstBuffer* dst)
{
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    return read_raw(
        *header, Block::Line,
        {"ZELK_ProcessLineToLineEngine::initiate()", "zelk_processlinetolineengine", 52});
}

bool ZELK_ProcessLineToLineEngine::execute()
{
    const ZELK_Header& out = output_header();
    if (lines_ >= out.height)
        return false;
    ZELK_SrcBuffer* src = input_buffer();
    ZELK_DstBuffer* dst = dst_buffer();
    const unsigned char* src_line = src->get(nullptr);
    if (src_line == nullptr)
        return false;
    unsigned char* dst_line = dst->get();
    if (dst_line == nullptr) {
        src->release();
        return false;
    }
    const bool processed = process_line(src_line, dst_line);
    // An output header whose lines do not fit had no buffer, so this cannot wrap.
    const bool committed = dst->release(processed ? output_line_bytes() : 0u);
    const bool released = src->release();
    ++lines_;
    return processed && committed && released;
}

}  // namespace zelk
