/*
 * Checks and records the sizes a real destination buffer works with; a refused value is reported
 * and leaves the old one in place. The capacity has to be set first, because it starts at 0 and
 * every writer block size would exceed it. The first accepted source block size makes the buffer
 * ready, which closes it to further changes of the writer's size.
 */
#include "zelk_dstbufferbase.h"

#include "zelk_manager.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_DstBufferBase::block_bytes(std::uint32_t n)
{
    if (state_ != STATE_NEW) {
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_DstBufferBase::block_bytes()", "zelk_dstbufferbase", 69});
        return false;
    }
    if (n == 0 || n > capacity_) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_DstBufferBase::block_bytes()", "zelk_dstbufferbase", 75});
        return false;
    }
    block_bytes_ = n;
    return true;
}

bool ZELK_DstBufferBase::src_block_bytes(std::uint32_t n)
{
    if (n == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_DstBufferBase::src_block_bytes()", "zelk_dstbufferbase", 107});
        return false;
    }
    src_block_bytes_ = n;
    state_ = STATE_READY;
    return true;
}

ZELK_Vector<ZELK_SrcBuffer*> ZELK_DstBufferBase::create_src_buffer(std::uint32_t)
{
    // Answers with an empty set and no report; the form that takes an owner is the one that
    // creates sources.
    return ZELK_Vector<ZELK_SrcBuffer*>(manager());
}

bool ZELK_DstBufferBase::initiate(std::uint32_t capacity)
{
    if (capacity == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_DstBufferBase::initiate()", "zelk_dstbufferbase", 192});
        return false;
    }
    capacity_ = capacity;
    return true;
}

bool ZELK_DstBufferBase::proxy(ZELK_DstBufferProxy* proxy)
{
    if (proxy == nullptr)
        return false;
    proxy_ = proxy;
    return true;
}

}  // namespace zelk
