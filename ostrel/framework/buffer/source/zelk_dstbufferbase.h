// ZELK_DstBufferBase: the state shared by the real destination buffers. A buffer is new until a
// source sets the block size it reads (ready); the writer's get and release move it between
// ready and holding a block; it is ended when its writer goes. The writer's block size can be
// set only while the buffer is new, and never above its capacity.
//
// The real buffer is read through the proxy in front of it (ZELK_DstBufferProxy), which is also
// what the buffer hands the manager when it pulls its writer.
#pragma once

#include "zelk_dstbufferimpl.h"

namespace zelk {

class ZELK_DstBufferProxy;

class ZELK_DstBufferBase : public ZELK_DstBufferImpl {
public:
    enum State : std::int32_t {
        STATE_NEW = 0,
        STATE_ENDED = 1,
        STATE_READY = 2,
        STATE_WRITER_IN_BLOCK = 3,
        STATE_WRITER_IN_WINDOW = 4,
    };

    using ZELK_DstBufferImpl::create_src_buffer;
    using ZELK_DstBufferImpl::ZELK_DstBufferImpl;

    bool terminate() override { return true; }

    std::uint32_t block_bytes() const override { return block_bytes_; }
    bool block_bytes(std::uint32_t n) override;
    std::uint32_t src_block_bytes() const override { return src_block_bytes_; }
    bool src_block_bytes(std::uint32_t n) override;

    // The base buffer is read only through its proxy.
    ZELK_Vector<ZELK_SrcBuffer*> create_src_buffer(std::uint32_t n) override;
    ZELK_SrcBuffer* create_src_buffer() override { return nullptr; }

    // The writer is gone.
    virtual void end() { state_ = STATE_ENDED; }
    virtual bool initiate(std::uint32_t capacity);

    ZELK_DstBufferProxy* proxy() const { return proxy_; }
    bool proxy(ZELK_DstBufferProxy* proxy);

    std::int32_t state() const { return state_; }
    std::uint32_t written() const { return written_; }
    std::uint32_t capacity() const { return capacity_; }

protected:
    void set_state(std::int32_t state) { state_ = state; }
    void add_written(std::uint32_t n) { written_ += n; }

private:
    std::int32_t state_ = STATE_NEW;
    std::uint32_t written_ = 0;
    ZELK_DstBufferProxy* proxy_ = nullptr;
    std::uint32_t capacity_ = 0;
    std::uint32_t block_bytes_ = 0;
    std::uint32_t src_block_bytes_ = 0;
};

}  // namespace zelk
