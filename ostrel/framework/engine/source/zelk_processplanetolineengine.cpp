/*
 * Makes output lines from one input plane that stays held between steps. The first execute fetches
 * it into plane_, and later calls reuse that pointer while lines_ moves on to the output height.
 */
#include "zelk_processplanetolineengine.h"

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_ProcessPlaneToLineEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                             ZELK_DstBuffer* dst)
{
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    return read_raw(
        *header, Block::Plane,
        {"ZELK_ProcessPlaneToLineEngine::initiate()", "zelk_processplanetolineengine", 53});
}

bool ZELK_ProcessPlaneToLineEngine::execute()
{
    const ZELK_Header& out = output_header();
    if (lines_ >= out.height)
        return false;
    ZELK_SrcBuffer* src = input_buffer();
    ZELK_DstBuffer* dst = dst_buffer();
    // Null means that no plane is held, so the source is asked only then.
    if (plane_ == nullptr) {
        plane_ = src->get(nullptr);
        if (plane_ == nullptr)
            return false;
    }
    unsigned char* dst_line = dst->get();
    if (dst_line == nullptr) {
        src->release();
        // The pointer must not outlive the release; once it is null, a further call would fetch
        // the plane again.
        plane_ = nullptr;
        return false;
    }
    const bool processed = process_line(plane_, dst_line);
    const bool committed = dst->release(processed ? output_line_bytes() : 0u);
    // Counted after process_line, which therefore sees line_count() as the zero-based number of
    // the line it makes: 0 on the first call.
    ++lines_;
    return processed && committed;
}

}  // namespace zelk
