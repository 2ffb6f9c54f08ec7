// ZELK_CropHeightEngine: the line pass of a crop. It reads and drops the lines above the
// rectangle (one per step), copies the lines inside it, and ends as soon as the last wanted line
// is written, so lines below the rectangle are never read. The height is cut to what remains
// below the top line before the end line is formed. Raw u_integer, s_integer or floating data
// with 1, 8, 16, 32 or 64 bits and any channels.
#pragma once

#include <cstdint>

#include "zelk_processengine.h"

namespace zelk {

class ZELK_CropHeightEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool execute() override;
    using ZELK_ProcessEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          std::uint32_t top, std::uint32_t height);

private:
    std::uint32_t top_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t read_ = 0;
    std::uint32_t end_ = 0;
    std::uint32_t line_bytes_ = 0;
};

}  // namespace zelk
