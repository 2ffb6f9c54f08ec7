// ZELK_ScaleWidthNNEngine: nearest-neighbour width scaling, one output line per step. Output
// pixel i copies input pixel trunc(p(i)) with p(0) = r / 2, p(i + 1) = p(i) + r (the column
// table, computed once at initiate: byte offsets, or bit indices for 1-bit lines). Accepts what
// zelk::check_scale_header accepts.
#pragma once

#include <cstdint>

#include "zelk_scalewidthengine.h"

namespace zelk {

class ZELK_ScaleWidthNNEngine : public ZELK_ScaleWidthEngine {
public:
    using ZELK_ScaleWidthEngine::ZELK_ScaleWidthEngine;

    bool terminate() override;
    bool execute() override;
    using ZELK_ScaleWidthEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  std::uint32_t width) override;

private:
    std::uint32_t* table_ = nullptr;
    std::uint16_t bits_ = 0;
    std::uint32_t pixel_bytes_ = 0;
};

}  // namespace zelk
