// A destination buffer for tests of line writers: it hands out one block of its block size at
// a time, records the byte count of every release and keeps the released bytes in order.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "zelk_dstbuffer.h"
#include "zelk_vyrlerun.h"

namespace zelk_vyrle_test {

// A single vector serves as every block, so a pointer from get() holds the writer's bytes only
// until the next get() or change of block size. release() copies the bytes out, which is why the
// record outlives the block.
class RecordingDst : public zelk::ZELK_DstBuffer {
public:
    RecordingDst(zelk::ZELK_Manager* manager, std::uint32_t block_bytes)
        : ZELK_DstBuffer(manager), block_(block_bytes, 0xCD), block_bytes_(block_bytes)
    {
    }

    // Refuse the n-th get (from 1); 0 refuses none.
    void fail_get_at(int n) { fail_get_at_ = n; }

    const std::vector<std::uint32_t>& releases() const { return releases_; }
    const std::vector<unsigned char>& bytes() const { return bytes_; }
    // Counts every call of get(), the refused one included.
    int gets() const { return gets_; }

    bool terminate() override { return true; }
    std::uint32_t block_bytes() const override { return block_bytes_; }
    bool block_bytes(std::uint32_t n) override
    {
        // Size and storage change together, because release() checks against block_bytes_ but
        // copies from block_. Pointers handed out earlier must not be used after this.
        block_bytes_ = n;
        block_.assign(n, 0xCD);
        return true;
    }
    unsigned char* get() override
    {
        ++gets_;
        // gets_ is at least 1 here, so a fail_get_at_ of 0 never matches. Only the one numbered
        // call is refused; later calls succeed again.
        if (gets_ == fail_get_at_) {
            return nullptr;
        }
        // Refilled for each get, so that bytes left from the previous block cannot pass for newly
        // written ones. A writer that releases more than it wrote shows up as 0xCD in bytes().
        std::fill(block_.begin(), block_.end(), 0xCD);
        return block_.data();
    }
    bool release(std::uint32_t n) override
    {
        // Keeps the copy below inside the block. A refused release leaves no trace in either
        // record, while one of exactly block_bytes_ is accepted.
        if (n > block_bytes_) {
            return false;
        }
        releases_.push_back(n);
        bytes_.insert(bytes_.end(), block_.begin(), block_.begin() + n);
        return true;
    }
    // From here on the source side is only stubbed: sizes are 0, requests are refused, and the
    // lists of source buffers come back empty.
    std::uint32_t src_block_bytes() const override { return 0; }
    bool src_block_bytes(std::uint32_t) override { return false; }
    bool src_get(void*, std::uint32_t, std::uint32_t*) override { return false; }
    const unsigned char* src_get(std::uint32_t, std::uint32_t*) override { return nullptr; }
    bool src_release(zelk::ZELK_SrcBuffer*, std::uint32_t) override { return false; }
    bool src_end(zelk::ZELK_SrcBuffer*) override { return false; }
    zelk::ZELK_Vector<zelk::ZELK_SrcBuffer*> create_src_buffer(zelk::ZELK_DstBuffer*,
                                                               std::uint32_t) override
    {
        return zelk::ZELK_Vector<zelk::ZELK_SrcBuffer*>(manager());
    }
    zelk::ZELK_SrcBuffer* create_src_buffer(zelk::ZELK_DstBuffer*) override { return nullptr; }
    void dst_end() override {}
    zelk::ZELK_Vector<zelk::ZELK_SrcBuffer*> create_src_buffer(std::uint32_t) override
    {
        return zelk::ZELK_Vector<zelk::ZELK_SrcBuffer*>(manager());
    }
    zelk::ZELK_SrcBuffer* create_src_buffer() override { return nullptr; }

private:
    // Declared before block_bytes_ and therefore built first; the constructor sizes it from its
    // parameter, not from the member.
    std::vector<unsigned char> block_;
    std::uint32_t block_bytes_;
    std::vector<std::uint32_t> releases_;
    std::vector<unsigned char> bytes_;
    int gets_ = 0;
    int fail_get_at_ = 0;
};

// Little-endian 32-bit words of a stream, written by hand.
inline void put_word(std::vector<unsigned char>& out, std::uint32_t word)
{
    // Lowest byte first, whatever the byte order of the host: 0x01020304 is appended as 4, 3, 2,
    // 1.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(word >> (8 * i)));
    }
}

}  // namespace zelk_vyrle_test
