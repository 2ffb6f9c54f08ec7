// ZELK_ByteArrayDstBuffer: a read-only destination buffer over one caller array that already
// holds the whole image. Sources read windows of the array in place; nothing is ever written
// into it and it never pulls a writer. The counter holds the highest byte position delivered.
//
// Strict mode (a raw image whose array is shorter than line bytes x height): a short or
// missing block is reported as ERROR_DATA instead of ending the data quietly.
#pragma once

#include <cstdint>

#include "zelk_dstbufferimpl.h"

namespace zelk {

class ZELK_Header;

class ZELK_ByteArrayDstBuffer : public ZELK_DstBufferImpl {
public:
    using ZELK_DstBufferImpl::create_src_buffer;
    using ZELK_DstBufferImpl::ZELK_DstBufferImpl;

    bool terminate() override { return true; }

    std::uint32_t block_bytes() const override { return block_bytes_; }
    bool block_bytes(std::uint32_t n) override;
    unsigned char* get() override;
    bool release(std::uint32_t n) override;
    std::uint32_t src_block_bytes() const override { return src_block_bytes_; }
    bool src_block_bytes(std::uint32_t n) override;
    bool src_get(void* memory, std::uint32_t position, std::uint32_t* count) override;
    const unsigned char* src_get(std::uint32_t position, std::uint32_t* count) override;
    bool src_release(ZELK_SrcBuffer* source, std::uint32_t position) override;
    bool src_end(ZELK_SrcBuffer*) override { return true; }
    // Whole source blocks of the array from position on; the counter takes a run's bytes as
    // they are released.
    std::uint32_t src_run(std::uint32_t position, std::uint32_t most) override;
    const unsigned char* src_get_run(std::uint32_t position, std::uint32_t bytes) override;
    ZELK_Vector<ZELK_SrcBuffer*> create_src_buffer(std::uint32_t n) override
    {
        return create_src_buffer(this, n);
    }
    ZELK_SrcBuffer* create_src_buffer() override { return create_src_buffer(this); }

    // counter (or an internal one when null) is set to 0.
    virtual bool initiate(const ZELK_Header* header, const void* data, std::uint32_t size,
                          std::uint32_t* counter);

    bool strict() const { return strict_; }

private:
    std::uint32_t block_bytes_ = 0;
    std::uint32_t src_block_bytes_ = 0;
    const unsigned char* data_ = nullptr;
    std::uint32_t size_ = 0;
    bool strict_ = false;
    std::uint32_t* counter_ = &own_counter_;
    std::uint32_t own_counter_ = 0;
};

}  // namespace zelk
