/*
 * Moves one block per step by letting the source write straight into the destination's block, with
 * no buffer between them. This relies on initiate giving the destination the source's block size.
 */
#include "zelk_nopengine.h"

#include "zelk_dstbuffer.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_NopEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst)
{
    if (!check_version(manager(), {"ZELK_NopEngine::initiate()", "zelk_nopengine", 71}))
        return false;
    // The block size is set only once the base initiate has succeeded.
    return ZELK_ProcessEngine::initiate(header, src, dst) && dst->block_bytes(src->block_bytes());
}

bool ZELK_NopEngine::execute()
{
    ZELK_DstBuffer* dst = dst_buffer();
    ZELK_SrcBuffer* src = input_buffer();
    unsigned char* block = dst->get();
    if (block == nullptr)
        return false;
    std::uint32_t count = 0;
    if (!src->get(block, &count))
        return false;
    const bool released = src->release();
    // Commits the count that get reported, not the full block size.
    const bool committed = dst->release(count);
    return released && committed;
}

}  // namespace zelk
