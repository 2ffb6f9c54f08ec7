// ZELK_ScaleHeightIREEngine: enlargement of the height by an integer factor. Each step reads one
// input line into the first line of a destination block of factor lines and copies it factor - 1
// times behind itself. Accepts what zelk::check_scale_header accepts.
#pragma once

#include <cstdint>

#include "zelk_processengine.h"

namespace zelk {

class ZELK_ScaleHeightIREEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool execute() override;
    using ZELK_ProcessEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          std::uint32_t factor);

private:
    std::uint32_t factor_ = 0;
    std::uint32_t out_height_ = 0;
    std::uint32_t produced_ = 0;
    std::uint32_t line_bytes_ = 0;
};

}  // namespace zelk
