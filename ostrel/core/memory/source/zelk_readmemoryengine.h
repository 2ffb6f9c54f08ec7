// ZELK_ReadMemoryEngine: the memory source over caller chunks. Each step fills one destination
// block (one line of a raw image, 4096 bytes of encoded data) from the current chunk, asking
// the callback for the next chunk whenever the current one is used up. A raw image ends after
// its height in lines (the callback is then never asked again); encoded data ends when the
// callback has no further chunk, after a last, partly filled block.
//
// Lines in place: while the flag given to lend_lines_while is true, a raw line that lies whole
// in the current chunk is lent to the output buffer (the readers see the caller's memory) when
// the buffer can hold it so, instead of being copied; the chunk of such a line is asked for
// before the line is taken. Whoever sets the flag vouches that the chunks do not change until
// the run ends (no sink of the run writes into them).
#pragma once

#include <cstdint>

#include "zelk_bufferoutputengine.h"
#include "zelk_memorycallback.h"

namespace zelk {

class ZELK_ReadMemoryEngine : public ZELK_BufferOutputEngine {
public:
    using ZELK_BufferOutputEngine::ZELK_BufferOutputEngine;

    bool execute() override;
    using ZELK_BufferOutputEngine::initiate;
    // counter (or an internal one when null) holds the bytes read so far.
    virtual bool initiate(const ZELK_Header* header, ZELK_DstBuffer* dst, const void* data,
                          std::uint32_t size, std::uint32_t* counter, ZELK_MemoryCallback callback,
                          std::uintptr_t user);

    // flag (which outlives the run) says, at each step, whether lines may be lent.
    void lend_lines_while(const bool* flag) { lend_lines_ = flag; }

private:
    // A raw line whole in the current chunk, lent to the output; false when it could not be
    // (then the line is copied), or, with failed set, when the step failed.
    bool lend_line(bool& failed);
    // The callback had no further chunk before the block was full.
    bool end_of_chunks(std::uint32_t filled);

    std::uint32_t* counter_ = &own_counter_;
    std::uint32_t own_counter_ = 0;
    ZELK_MemoryChunks<ZELK_ReadMemoryCallbackInfo> chunks_;
    std::uint32_t lines_ = 0;
    const bool* lend_lines_ = nullptr;
};

}  // namespace zelk
