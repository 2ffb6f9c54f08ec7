#include "zelk_nopengine.h"

#include "zelk_dstbuffer.h"
#include "zelk_manager.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"
#include "zelk_version.h"

namespace zelk {

bool ZELK_NopEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst)
{
    if (!is_compatible_version(INTERFACE_VERSION)) {
        report(manager(), ZELK_Status::ERROR_VERSION,
               {"ZELK_NopEngine::initiate()", "zelk_nopengine", 71});
        return false;
    }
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
    const bool committed = dst->release(count);
    return released && committed;
}

}  // namespace zelk
