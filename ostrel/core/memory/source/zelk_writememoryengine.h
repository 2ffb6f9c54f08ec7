// ZELK_WriteMemoryEngine: the memory sink over caller chunks. Each step takes one source block
// (one line of a raw image) and copies it into the current chunk, asking the callback for the
// next chunk only when the current one is full and bytes remain, so the callback is never
// asked after the last byte. A raw line that fits in the current chunk is read straight into
// it (the copy form of the source buffer, which lets the writer write there), so the line is
// not copied twice; the chunk of a raw line is asked for before the line is pulled. The last
// byte of a raw 1-bit line is masked: the bits beyond the line's pixels become 0. A raw image
// ends after its height in lines.
#pragma once

#include <cstdint>

#include "zelk_analyzeengine.h"
#include "zelk_memorycallback.h"

namespace zelk {

class ZELK_WriteMemoryEngine : public ZELK_AnalyzeEngine {
public:
    using ZELK_AnalyzeEngine::ZELK_AnalyzeEngine;

    bool execute() override;
    using ZELK_AnalyzeEngine::initiate;
    // counter (or an internal one when null) holds the bytes written so far.
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, void* data,
                          std::uint32_t size, std::uint32_t* counter, ZELK_MemoryCallback callback,
                          std::uintptr_t user);

private:
    // Asks the callback for the next chunk; false (reported) when there is none.
    bool next_chunk();
    // n bytes of the current chunk written.
    void advance(std::uint32_t n);
    // Masks the line's last byte and gives the block back.
    bool finish_line(ZELK_SrcBuffer* src, std::uint32_t count);

    std::uint32_t* counter_ = &own_counter_;
    std::uint32_t own_counter_ = 0;
    ZELK_MemoryChunks<ZELK_WriteMemoryCallbackInfo> chunks_;
    std::uint32_t lines_ = 0;
    std::uint32_t height_ = 0;
    bool raw_ = false;
    unsigned char mask_ = 0xFF;
};

}  // namespace zelk
