// ZELK_ScaleHeightCCEngine<T, W>: the height pass of cubic-convolution scaling, one output line
// per step, from a ring of four input lines (zelk_cubicring.h). Samples and weights as in the
// width pass (zelk_scalewidthccengine.h).
//
// Positions start at r x 0.5 + 1.5 in padded lines and advance by r per output line; the ring
// holds padded lines n - 1 .. n + 2 for n = trunc(position), reading every input line once and
// in order and never past the last. The weights are computed once per output line, and each
// sample is P1 + w0 (P0 - P1) + w2 (P2 - P1) + w3 (P3 - P1), by the rows of zelk_cubicfastrows.h
// (vectors for 8-bit Q12 and 16-bit double work, the bytes of the scalar rows). Memory: four
// lines.
#pragma once

#include <cstdint>

#include "zelk_cubicfastrows.h"
#include "zelk_cubicring.h"
#include "zelk_scaleheightengine.h"

namespace zelk {

template <class T, class W> class ZELK_ScaleHeightCCEngine : public ZELK_ScaleHeightEngine {
public:
    using ZELK_ScaleHeightEngine::ZELK_ScaleHeightEngine;

    bool terminate() override;
    bool execute() override;
    using ZELK_ScaleHeightEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          std::uint32_t height, double a, std::uint16_t significant);

private:
    unsigned char* storage_ = nullptr;
    ZELK_CubicRing ring_;
    std::uint32_t samples_ = 0;
    double a_ = -1.0;
    ZELK_CubicLimits<T> limits_{};
};

}  // namespace zelk
