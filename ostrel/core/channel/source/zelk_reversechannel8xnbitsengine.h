// ZELK_ReverseChannel8xNbitsEngine: channel reversal of raw lines of 8- or 16-bit samples of
// any data type, one line per step (zelk_reversechannelrow.h); each output line has the size
// of its input line.
#pragma once

#include <cstdint>

#include "zelk_processlinetolineengine.h"

namespace zelk {

class ZELK_ReverseChannel8xNbitsEngine : public ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

    using ZELK_ProcessLineToLineEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst) override;
    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override;

private:
    using Row = void (*)(const unsigned char*, unsigned char*, std::uint32_t, std::uint16_t);

    std::uint16_t bits_per_sample_ = 0;
    std::uint16_t channels_ = 0;
    std::uint32_t width_ = 0;
    std::uint32_t line_bytes_ = 0;
    Row row_ = nullptr;
};

}  // namespace zelk
