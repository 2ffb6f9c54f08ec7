// ZELK_BinarizeThresholdVYRLENCommonEngine: the part of the label threshold engines that does
// not depend on the input's encoding: the input test (32 bits, 1 channel, u_integer, no
// palette), the threshold, and the 1-bit output. A run is kept when its label is above the
// threshold (unsigned; threshold 0 keeps every labelled run).
#pragma once

#include <cstdint>

#include "zelk_processengine.h"

namespace zelk {

class ZELK_BinarizeThresholdVYRLENCommonEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool execute() override = 0;
    using ZELK_ProcessEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          std::uint32_t threshold);

protected:
    std::uint32_t threshold() const { return threshold_; }

private:
    std::uint32_t threshold_ = 0;
};

}  // namespace zelk
