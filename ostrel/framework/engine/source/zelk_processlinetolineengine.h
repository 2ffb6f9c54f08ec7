// ZELK_ProcessLineToLineEngine: a process engine that makes one output line from one input line
// per step. Input must be raw; the source reads one input line per block. Engine families
// implement process_line and set the destination's block size in their typed initiate.
#pragma once

#include <cstdint>

#include "zelk_processengine.h"

namespace zelk {

class ZELK_ProcessLineToLineEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    // One output line per call; false once the output height is reached.
    bool execute() override;
    using ZELK_ProcessEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst) override;
    virtual bool process_line(const unsigned char* src_line, unsigned char* dst_line) = 0;

    std::uint32_t line_count() const { return lines_; }

private:
    std::uint32_t lines_ = 0;
};

}  // namespace zelk
