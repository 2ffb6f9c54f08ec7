// ZELK_NoiseReductionFilterNeighborsCoreEngine: the frame of the 3 x 3 neighbourhood filters on
// 8-bit, 1-channel images: a ring of three lines whose outside reads 0 (the constant ring of
// ZELK_WindowFilterEngine), one output line per step, and a per-pixel decision that the derived
// engine supplies. The decision reads rows() (the window's three rows, image pixel x at byte
// 1 + x of each) and writes one output pixel.
#pragma once

#include <cstdint>

#include "zelk_windowfilterengine.h"

namespace zelk {

class ZELK_NoiseReductionFilterNeighborsCoreEngine : public ZELK_WindowFilterEngine {
public:
    using ZELK_WindowFilterEngine::ZELK_WindowFilterEngine;

    using ZELK_WindowFilterEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          unsigned int T);
    // Writes output pixel x of the current line into out[x].
    virtual void decide(unsigned char* out, std::uint32_t x) = 0;

protected:
    // Each pixel of the line in turn, from the left.
    void filter_line(const unsigned char* const* rows, unsigned char* out) override;
    // The window's rows for the current line (top first).
    const unsigned char* const* rows() const { return rows_; }
    unsigned int threshold() const { return threshold_; }

private:
    unsigned int threshold_ = 0;
    const unsigned char* const* rows_ = nullptr;
};

}  // namespace zelk
