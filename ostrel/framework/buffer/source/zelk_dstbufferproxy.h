// ZELK_DstBufferProxy: the destination buffer an engine is given before its output header is
// known. It remembers the writer's block size; when the engine is registered, the workflow
// creates the real buffer for the engine's output header and attaches it, and from then on the
// proxy forwards everything to it. Sources created through the proxy read the proxy (they
// depend on it), so the real buffer lives exactly as long as the proxy.
//
// Before attachment only the writer's block size can be read and set; every other operation is
// refused with ERROR_ILLEGAL_OPERATION.
#pragma once

#include "zelk_dstbufferimpl.h"

namespace zelk {

class ZELK_DstBufferBase;

class ZELK_DstBufferProxy : public ZELK_DstBufferImpl {
public:
    using ZELK_DstBufferImpl::ZELK_DstBufferImpl;

    // Ends the real buffer first (its writer is gone), then the proxy itself.
    bool destroy() override;
    // Destroys the real buffer.
    bool terminate() override;

    std::uint32_t block_bytes() const override;
    bool block_bytes(std::uint32_t n) override;
    unsigned char* get() override;
    bool release(std::uint32_t n) override;
    bool can_lend(std::uint32_t n) override;
    bool lend(const unsigned char* memory, std::uint32_t n) override;
    std::uint32_t writer_run(std::uint32_t most) override;
    unsigned char* get_run(std::uint32_t n) override;
    std::uint32_t src_block_bytes() const override;
    bool src_block_bytes(std::uint32_t n) override;
    bool src_get(void* memory, std::uint32_t position, std::uint32_t* count) override;
    const unsigned char* src_get(std::uint32_t position, std::uint32_t* count) override;
    bool src_release(ZELK_SrcBuffer* source, std::uint32_t position) override;
    bool src_end(ZELK_SrcBuffer* source) override;
    std::uint32_t src_run(std::uint32_t position, std::uint32_t most) override;
    const unsigned char* src_get_run(std::uint32_t position, std::uint32_t bytes) override;
    using ZELK_DstBufferImpl::create_src_buffer;
    void dst_end() override;
    ZELK_Vector<ZELK_SrcBuffer*> create_src_buffer(std::uint32_t n) override;
    ZELK_SrcBuffer* create_src_buffer() override;

    virtual bool initiate() { return true; }

    // Sets the real buffer's block size to the remembered one and forwards from now on; false
    // for a null buffer or when the buffer refuses.
    bool attach(ZELK_DstBufferBase* real);
    ZELK_DstBufferBase* real() const { return real_; }

private:
    // The real buffer, or null after reporting that the operation came before attachment.
    ZELK_DstBufferBase* attached(const char* function, std::int32_t line) const;

    ZELK_DstBufferBase* real_ = nullptr;
    std::uint32_t block_bytes_ = 0;
};

}  // namespace zelk
