// ZELK_ScaleHeightEngine: the base of the engines that change the height of an image (cubic
// convolution and nearest neighbour). It keeps the sizes, the sampling position (set by each
// family) and ratio input height / output height, the input lines consumed and the output lines
// produced; both block sizes are one line.
#pragma once

#include <cstdint>

#include "zelk_processengine.h"

namespace zelk {

class ZELK_ScaleHeightEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    using ZELK_ProcessEngine::initiate;
    // The output header takes height (not 0).
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          std::uint32_t height);

protected:
    std::uint32_t in_height_ = 0;
    std::uint32_t out_height_ = 0;
    std::uint32_t line_bytes_ = 0;
    double position_ = 0.0;
    double ratio_ = 0.0;
    std::uint32_t consumed_ = 0;
    std::uint32_t produced_ = 0;
};

}  // namespace zelk
