// ZELK_SrcBuffer: one reader's position on a ZELK_DstBuffer. The reader's loop is: get a block
// (window or copy), use it, release it; a window stays valid until its release. Without a count
// pointer a get delivers a full block or nothing (a short tail ends the data); with one it also
// delivers the short last block with its length.
#pragma once

#include <cstdint>

#include "zelk_object.h"

namespace zelk {

class ZELK_DstBuffer;

class ZELK_SrcBuffer : public ZELK_Object {
public:
    using ZELK_Object::ZELK_Object;

    virtual std::uint32_t block_bytes() const = 0;
    virtual bool block_bytes(std::uint32_t n) = 0;
    // Copy form: the next block copied into memory.
    virtual bool get(void* memory, std::uint32_t* count) = 0;
    // Window form: the next block in the buffer, or null.
    virtual const unsigned char* get(std::uint32_t* count) = 0;
    // Gives back the oldest block not yet released.
    virtual bool release() = 0;
    virtual bool initiate(ZELK_DstBuffer* dst) = 0;
    // Runs of whole blocks: how many of the next `most` blocks can be had at once without
    // running the writer (0 when the next one cannot); get_run(n), for n of them, delivers them
    // as one window and counts n gets; release_run(n) gives back n blocks as n releases would.
    virtual std::uint32_t ready_blocks(std::uint32_t most)
    {
        (void)most;
        return 0;
    }
    virtual const unsigned char* get_run(std::uint32_t n)
    {
        (void)n;
        return nullptr;
    }
    virtual bool release_run(std::uint32_t n)
    {
        (void)n;
        return false;
    }
};

}  // namespace zelk
