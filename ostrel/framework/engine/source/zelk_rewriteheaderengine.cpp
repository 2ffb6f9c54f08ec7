/*
 * Sets up a pass-through whose output header is replaced. The pass-through initiate comes first
 * and gives both sides matching blocks; a raw new header then changes the block size on both
 * sides, and the header is copied last. The steps themselves are the inherited ones.
 */
#include "zelk_rewriteheaderengine.h"

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_RewriteHeaderEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                        ZELK_DstBuffer* dst, const ZELK_Header* new_header)
{
    if (!check_version(manager(),
                       {"ZELK_RewriteHeaderEngine::initiate()", "zelk_rewriteheaderengine", 45}))
        return false;
    if (!ZELK_NopEngine::initiate(header, src, dst))
        return false;
    if (new_header == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_RewriteHeaderEngine::initiate()", "zelk_rewriteheaderengine", 45});
        return false;
    }
    // For a header that is not raw no line size is computed, and the block sizes stay as the
    // pass-through initiate left them.
    if (ZELK_EncodeType::is_raw(new_header->encode_type())) {
        std::uint32_t line = 0;
        if (!line_bytes(new_header->bits_per_sample, new_header->channels, new_header->width,
                        line)) {
            report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
                   {"ZELK_RewriteHeaderEngine::initiate()", "zelk_rewriteheaderengine", 45});
            return false;
        }
        // Both sides get the same size because the source writes directly into the destination's
        // block.
        if (!src->block_bytes(line) || !dst->block_bytes(line))
            return false;
    }
    // Replaces the copy of the input header that the base initiate put here.
    return output_header().copy(*new_header);
}

}  // namespace zelk
