// ZELK_NoiseReductionFilter8NeighborsEngine: the 3 x 3 speck filter on 8-bit, 1-channel images.
// A non-zero pixel keeps its own value when at least T pixels of its 3 x 3 window (itself
// included, the outside 0) are non-zero, else it becomes 0; zero pixels stay 0. The window is
// counted row by row from the top left and the count stops as soon as it reaches T. T lies in
// 1..9: 1 keeps every pixel, 2 drops the pixels without a non-zero 8-neighbour, 9 keeps only
// pixels with a full window.
#pragma once

#include <cstdint>

#include "zelk_noisereductionfilterneighborscoreengine.h"

namespace zelk {

class ZELK_NoiseReductionFilter8NeighborsEngine
    : public ZELK_NoiseReductionFilterNeighborsCoreEngine {
public:
    using ZELK_NoiseReductionFilterNeighborsCoreEngine::
        ZELK_NoiseReductionFilterNeighborsCoreEngine;

    using ZELK_NoiseReductionFilterNeighborsCoreEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  unsigned int T) override;
    void decide(unsigned char* out, std::uint32_t x) override;
};

}  // namespace zelk
