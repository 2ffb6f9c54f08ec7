// ZELK_ScaleHeightNNEngine: nearest-neighbour height scaling, one output line per step. Output
// line i is input line trunc(p(i)), p(0) = r / 2, p(i + 1) = p(i) + r. Every input line is read
// once and in order and lines after the last one needed are not read: when shrinking, skipped
// lines are read and dropped; when enlarging, a line that the next output line needs again is
// held as a window until a later line is wanted.
#pragma once

#include <cstdint>

#include "zelk_scaleheightengine.h"

namespace zelk {

class ZELK_ScaleHeightNNEngine : public ZELK_ScaleHeightEngine {
public:
    using ZELK_ScaleHeightEngine::ZELK_ScaleHeightEngine;

    bool execute() override;
    using ZELK_ScaleHeightEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  std::uint32_t height) override;

private:
    bool shrink_step(unsigned char* out, std::uint32_t k);
    bool enlarge_step(unsigned char* out, std::uint32_t k);

    const unsigned char* held_ = nullptr;
};

}  // namespace zelk
