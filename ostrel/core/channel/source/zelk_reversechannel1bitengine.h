// ZELK_ReverseChannel1bitEngine: channel reversal of raw 1-bit u_integer lines, one line per
// step (zelk_reversechannelrow.h); each output line has the size of its input line.
#pragma once

#include <cstdint>

#include "zelk_processlinetolineengine.h"

namespace zelk {

class ZELK_ReverseChannel1bitEngine : public ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

    using ZELK_ProcessLineToLineEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst) override;
    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override;

private:
    std::uint16_t channels_ = 0;
    std::uint32_t width_ = 0;
    std::uint32_t line_bytes_ = 0;
};

}  // namespace zelk
