// ZELK_ScaleWidthEngine: the base of the engines that change the width of an image line by line
// (cubic convolution and nearest neighbour). It keeps the sizes every such engine needs; the
// source reads one input line per block and the destination takes one output line.
#pragma once

#include <cstdint>

#include "zelk_processengine.h"

namespace zelk {

class ZELK_ScaleWidthEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    using ZELK_ProcessEngine::initiate;
    // The output header takes width (not 0).
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          std::uint32_t width);

protected:
    std::uint32_t in_width_ = 0;
    std::uint32_t out_width_ = 0;
    std::uint32_t channels_ = 0;
    std::uint32_t in_line_bytes_ = 0;
    std::uint32_t out_line_bytes_ = 0;
};

}  // namespace zelk
