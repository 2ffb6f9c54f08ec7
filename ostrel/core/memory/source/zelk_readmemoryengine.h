// ZELK_ReadMemoryEngine: the memory source over caller chunks. Each step fills one destination
// block (one line of a raw image, 4096 bytes of encoded data) from the current chunk, asking
// the callback for the next chunk whenever the current one is used up. A raw image ends after
// its height in lines (the callback is then never asked again); encoded data ends when the
// callback has no further chunk, after a last, partly filled block.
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

private:
    // The callback had no further chunk before the block was full.
    bool end_of_chunks(std::uint32_t filled);

    std::uint32_t* counter_ = &own_counter_;
    std::uint32_t own_counter_ = 0;
    ZELK_MemoryChunks<ZELK_ReadMemoryCallbackInfo> chunks_;
    std::uint32_t lines_ = 0;
};

}  // namespace zelk
