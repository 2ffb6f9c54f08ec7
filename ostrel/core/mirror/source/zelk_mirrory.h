// ZELK_MirrorY: flips an image upside down (output line n is input line height - 1 - n, pixels
// keep their order). The engine holds the whole input as one block and writes one output line
// per step; a one-line image is returned unchanged. u_integer data, 1 bit with 1 channel or 8 or
// 16 bits with any channels.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_processplanetolineengine.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_MirrorY : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_MirrorY(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input);
};

class ZELK_MirrorYEngine : public ZELK_ProcessPlaneToLineEngine {
public:
    using ZELK_ProcessPlaneToLineEngine::ZELK_ProcessPlaneToLineEngine;

    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst) override;
    bool process_line(const unsigned char* plane, unsigned char* out) override;

private:
    std::uint32_t height_ = 0;
    std::uint32_t line_bytes_ = 0;
};

}  // namespace zelk
