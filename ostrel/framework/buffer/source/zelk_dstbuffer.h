// ZELK_DstBuffer: an engine's output. The writer fills it block by block (get, write up to
// block_bytes(), release the bytes written); every reader holds its own ZELK_SrcBuffer on it and
// reads in blocks of src_block_bytes() from its own position. When a reader asks for data not
// yet written, the buffer has the manager run its writer (ZELK_Manager::pull).
//
// Positions and counts are byte values in 32 bits.
#pragma once

#include <cstdint>

#include "zelk_object.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_SrcBuffer;

class ZELK_DstBuffer : public ZELK_Object {
public:
    using ZELK_Object::ZELK_Object;

    // The writer's block size.
    virtual std::uint32_t block_bytes() const = 0;
    virtual bool block_bytes(std::uint32_t n) = 0;
    // Writable memory for the next block (block_bytes() bytes), or null.
    virtual unsigned char* get() = 0;
    // Commits n bytes written into the block of the last get; 0 discards it.
    virtual bool release(std::uint32_t n) = 0;
    // Lending: the writer's next block of n bytes is memory of its own that stays unchanged
    // while the run lasts, held in place (readers see it) instead of copied. can_lend answers,
    // without a report, whether the buffer can hold that block so; lend commits it (false,
    // reported, when that fails). Buffers that cannot hold lent memory answer false.
    virtual bool can_lend(std::uint32_t n)
    {
        (void)n;
        return false;
    }
    virtual bool lend(const unsigned char* memory, std::uint32_t n)
    {
        (void)memory, (void)n;
        return false;
    }
    // Runs: an engine that steps several blocks at once where the data allows it reads and
    // writes what block by block would, in the same order, with fewer calls. writer_run: how
    // many of the next `most` writer blocks lie in one piece of memory the buffer already
    // holds, within the capacity (0 or 1: the next block takes a get of its own); get_run(n),
    // for n of them, hands them out as one block, committed by one release of up to n blocks'
    // bytes. Buffers without runs answer 0 and null.
    virtual std::uint32_t writer_run(std::uint32_t most)
    {
        (void)most;
        return 0;
    }
    virtual unsigned char* get_run(std::uint32_t n)
    {
        (void)n;
        return nullptr;
    }

    // The block size every source of this buffer reads.
    virtual std::uint32_t src_block_bytes() const = 0;
    virtual bool src_block_bytes(std::uint32_t n) = 0;
    // Copy form: the block at position copied into memory; *count receives its length.
    virtual bool src_get(void* memory, std::uint32_t position, std::uint32_t* count) = 0;
    // Window form: the block at position, valid until the source releases it, or null.
    virtual const unsigned char* src_get(std::uint32_t position, std::uint32_t* count) = 0;
    // source has consumed everything before position.
    virtual bool src_release(ZELK_SrcBuffer* source, std::uint32_t position) = 0;
    // source goes away.
    virtual bool src_end(ZELK_SrcBuffer* source) = 0;
    // Reading runs: the bytes from position on, at most `most` and whole source blocks, that
    // are written and lie in one piece, so that reading them runs no writer (0 when none);
    // src_get_run gives such bytes as one window, as the window gets of its blocks would.
    virtual std::uint32_t src_run(std::uint32_t position, std::uint32_t most)
    {
        (void)position, (void)most;
        return 0;
    }
    virtual const unsigned char* src_get_run(std::uint32_t position, std::uint32_t bytes)
    {
        (void)position, (void)bytes;
        return nullptr;
    }

    // n new sources (or one) that read owner; empty or null on failure.
    virtual ZELK_Vector<ZELK_SrcBuffer*> create_src_buffer(ZELK_DstBuffer* owner,
                                                           std::uint32_t n) = 0;
    virtual ZELK_SrcBuffer* create_src_buffer(ZELK_DstBuffer* owner) = 0;
    // The writer is about to go.
    virtual void dst_end() = 0;
    // The same with the buffer that is asked as owner.
    virtual ZELK_Vector<ZELK_SrcBuffer*> create_src_buffer(std::uint32_t n) = 0;
    virtual ZELK_SrcBuffer* create_src_buffer() = 0;
};

}  // namespace zelk
