/*
 * Stands in for a real buffer that may not exist yet and passes calls on to it once it does. The
 * one value kept here is the writer's block size, which attach hands to the real buffer before
 * forwarding starts. Operations that need the real buffer fetch it through one checked accessor
 * that reports when there is none, while plain queries answer 0 or false quietly. Once attached,
 * the real buffer is ended and destroyed along with the proxy.
 */
#include "zelk_dstbufferproxy.h"

#include "zelk_dstbufferbase.h"
#include "zelk_manager.h"
#include "zelk_report.h"

namespace zelk {

// The caller passes its own name and line, so the report points at the refused operation and not
// at this helper.
ZELK_DstBufferBase* ZELK_DstBufferProxy::attached(const char* function, std::int32_t line) const
{
    if (real_ == nullptr)
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {function, "zelk_dstbufferproxy", line});
    return real_;
}

bool ZELK_DstBufferProxy::destroy()
{
    // A proxy that was never attached has no real buffer to end, and that is no error.
    if (real_ != nullptr)
        real_->end();
    return ZELK_DstBufferImpl::destroy();
}

bool ZELK_DstBufferProxy::terminate()
{
    return real_ != nullptr ? real_->destroy() : true;
}

bool ZELK_DstBufferProxy::attach(ZELK_DstBufferBase* real)
{
    if (real == nullptr)
        return false;
    // The real buffer refuses a block size of 0 or above its capacity, so attachment fails until
    // the writer has set a usable size. real_ is assigned last: after a refusal the proxy stays
    // unattached and will not destroy the buffer it was offered.
    if (!real->block_bytes(block_bytes_) || !real->proxy(this))
        return false;
    real_ = real;
    return true;
}

std::uint32_t ZELK_DstBufferProxy::block_bytes() const
{
    return real_ != nullptr ? real_->block_bytes() : block_bytes_;
}

bool ZELK_DstBufferProxy::block_bytes(std::uint32_t n)
{
    // After attachment the real buffer's rules apply, and the remembered size is no longer read or
    // changed.
    if (real_ != nullptr)
        return real_->block_bytes(n);
    block_bytes_ = n;
    if (n == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_DstBufferProxy::block_bytes()", "zelk_dstbufferproxy", 80});
        return false;
    }
    return true;
}

unsigned char* ZELK_DstBufferProxy::get()
{
    auto* real = attached("ZELK_DstBufferProxy::get()", 96);
    return real != nullptr ? real->get() : nullptr;
}

bool ZELK_DstBufferProxy::release(std::uint32_t n)
{
    auto* real = attached("ZELK_DstBufferProxy::release()", 103);
    return real != nullptr && real->release(n);
}

bool ZELK_DstBufferProxy::can_lend(std::uint32_t n)
{
    // Asks without the checked accessor, since a writer may put this question at any time and a
    // false answer must not leave a report.
    return real_ != nullptr && real_->can_lend(n);
}

bool ZELK_DstBufferProxy::lend(const unsigned char* memory, std::uint32_t n)
{
    // Lending is the writer's get and release in one; before attachment it is refused as the
    // get is.
    auto* real = attached("ZELK_DstBufferProxy::get()", 96);
    return real != nullptr && real->lend(memory, n);
}

// Before attachment the queries answer 0, as can_lend does, and the runs are refused as the
// single gets are.
std::uint32_t ZELK_DstBufferProxy::writer_run(std::uint32_t most)
{
    return real_ != nullptr ? real_->writer_run(most) : 0;
}

unsigned char* ZELK_DstBufferProxy::get_run(std::uint32_t n)
{
    auto* real = attached("ZELK_DstBufferProxy::get()", 96);
    return real != nullptr ? real->get_run(n) : nullptr;
}

std::uint32_t ZELK_DstBufferProxy::src_run(std::uint32_t position, std::uint32_t most)
{
    return real_ != nullptr ? real_->src_run(position, most) : 0;
}

const unsigned char* ZELK_DstBufferProxy::src_get_run(std::uint32_t position, std::uint32_t bytes)
{
    auto* real = attached("ZELK_DstBufferProxy::src_get()", 131);
    return real != nullptr ? real->src_get_run(position, bytes) : nullptr;
}

std::uint32_t ZELK_DstBufferProxy::src_block_bytes() const
{
    // No block size is known before attachment; 0 says so without a report.
    return real_ != nullptr ? real_->src_block_bytes() : 0;
}

bool ZELK_DstBufferProxy::src_block_bytes(std::uint32_t n)
{
    auto* real = attached("ZELK_DstBufferProxy::src_block_bytes()", 117);
    return real != nullptr && real->src_block_bytes(n);
}

bool ZELK_DstBufferProxy::src_get(void* memory, std::uint32_t position, std::uint32_t* count)
{
    auto* real = attached("ZELK_DstBufferProxy::src_get()", 124);
    return real != nullptr && real->src_get(memory, position, count);
}

const unsigned char* ZELK_DstBufferProxy::src_get(std::uint32_t position, std::uint32_t* count)
{
    auto* real = attached("ZELK_DstBufferProxy::src_get()", 131);
    return real != nullptr ? real->src_get(position, count) : nullptr;
}

bool ZELK_DstBufferProxy::src_release(ZELK_SrcBuffer* source, std::uint32_t position)
{
    auto* real = attached("ZELK_DstBufferProxy::src_release()", 138);
    return real != nullptr && real->src_release(source, position);
}

bool ZELK_DstBufferProxy::src_end(ZELK_SrcBuffer* source)
{
    auto* real = attached("ZELK_DstBufferProxy::src_end()", 145);
    return real != nullptr && real->src_end(source);
}

void ZELK_DstBufferProxy::dst_end()
{
    // A writer may go before a real buffer was attached, so there may be nobody to tell.
    if (real_ != nullptr)
        real_->dst_end();
}

ZELK_Vector<ZELK_SrcBuffer*> ZELK_DstBufferProxy::create_src_buffer(std::uint32_t n)
{
    auto* real = attached("ZELK_DstBufferProxy::create_src_buffer()", 158);
    if (real == nullptr)
        return ZELK_Vector<ZELK_SrcBuffer*>(manager());
    // Passing this as owner makes the new sources read through the proxy. The real buffer's own
    // form without an owner would give an empty set.
    return real->create_src_buffer(this, n);
}

ZELK_SrcBuffer* ZELK_DstBufferProxy::create_src_buffer()
{
    auto* real = attached("ZELK_DstBufferProxy::create_src_buffer()", 166);
    // As for the set, the proxy is the owner; a second single source is refused by the real
    // buffer, which keeps the flag.
    return real != nullptr ? real->create_src_buffer(this) : nullptr;
}

}  // namespace zelk
