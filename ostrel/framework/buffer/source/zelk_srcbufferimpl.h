// ZELK_SrcBufferImpl: the one source class. It reads its owner (a proxy or a byte-array
// buffer) from its own position, counts the gets that delivered data and the releases, and
// releases whole blocks: the n-th release gives back everything before n source blocks,
// whatever length the gets delivered. Its block size is the owner's source block size, shared
// by every source of that owner, and can change only before the first delivered get.
#pragma once

#include "zelk_srcbuffer.h"

namespace zelk {

class ZELK_SrcBufferImpl : public ZELK_SrcBuffer {
public:
    using ZELK_SrcBuffer::ZELK_SrcBuffer;

    // Tells the owner that this source goes away.
    bool terminate() override;

    std::uint32_t block_bytes() const override;
    bool block_bytes(std::uint32_t n) override;
    bool get(void* memory, std::uint32_t* count) override;
    const unsigned char* get(std::uint32_t* count) override;
    bool release() override;
    bool initiate(ZELK_DstBuffer* dst) override;
    std::uint32_t ready_blocks(std::uint32_t most) override;
    const unsigned char* get_run(std::uint32_t n) override;
    bool release_run(std::uint32_t n) override;

    ZELK_DstBuffer* owner() const { return dst_; }
    std::uint32_t position() const { return position_; }

private:
    // Takes a delivered block of length n: true when the caller gets it. Without a count
    // pointer a short block ends the data and everything read is released.
    bool deliver(std::uint32_t n, std::uint32_t* count);
    // The size of the blocks this source reads.
    std::uint32_t run_block() const { return gets_ != 0 ? delivered_block_ : block_bytes(); }
    // The n-th release's position: everything before n whole blocks.
    std::uint32_t released_position() const;

    ZELK_DstBuffer* dst_ = nullptr;
    std::uint32_t position_ = 0;
    std::uint32_t gets_ = 0;
    std::uint32_t releases_ = 0;
    // The block size as it stood at the first delivered get; the owner refuses to change it
    // from then on, so the per-block steps need not ask the owner again.
    std::uint32_t delivered_block_ = 0;
};

}  // namespace zelk
