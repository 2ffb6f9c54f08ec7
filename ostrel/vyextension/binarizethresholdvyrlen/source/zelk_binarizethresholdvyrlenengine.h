// ZELK_BinarizeThresholdVYRLENEngine: a vy_rlen image to the vy_rle image of the runs whose
// label is above the threshold, one line per step. The labels go, the columns stay as they
// are; a line whose runs all go is the end record alone. The input is streamed: only the
// current line is held. A stream that ends before the last line ends the output there.
#pragma once

#include <cstdint>

#include "zelk_binarizethresholdvyrlencommonengine.h"
#include "zelk_vyrlenline.h"
#include "zelk_vyrlerunvector.h"

namespace zelk {

class ZELK_BinarizeThresholdVYRLENEngine : public ZELK_BinarizeThresholdVYRLENCommonEngine {
public:
    explicit ZELK_BinarizeThresholdVYRLENEngine(ZELK_Manager* manager);

    // Ends the line reader, then the base teardown.
    bool terminate() override;
    bool execute() override;
    using ZELK_BinarizeThresholdVYRLENCommonEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  std::uint32_t threshold) override;

private:
    std::uint32_t height_ = 0;
    std::uint32_t lines_done_ = 0;
    ZELK_VYRLENLine<unsigned int>* line_ = nullptr;
    ZELK_VYRLERunVector out_;
};

}  // namespace zelk
