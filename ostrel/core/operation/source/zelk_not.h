// ZELK_Not: the bitwise inverse of an image. Raw images of u_integer samples of 1, 8 or 16 bits
// without palette, any channel count, go to ZELK_OpNotEngine, which inverts every byte of each
// line (a 1-bit line's bits after its last pixel too: they are not image data, and the memory
// sink masks them); 8-bit v becomes 255 - v, 16-bit v 65535 - v. vy_rle images go to
// ZELK_NotVYRLE (zelk_notvyrle.h). One line per step, no allocation per line.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_processlinetolineengine.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Not : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_Not(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* image);
};

class ZELK_OpNotEngine : public ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

    using ZELK_ProcessLineToLineEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst) override;
    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override;

private:
    std::uint32_t line_bytes_ = 0;
};

}  // namespace zelk
