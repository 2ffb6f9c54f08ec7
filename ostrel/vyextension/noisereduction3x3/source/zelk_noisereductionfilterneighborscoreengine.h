// ZELK_NoiseReductionFilterNeighborsCoreEngine: the frame of the 3 x 3 neighbourhood filters on
// 8-bit, 1-channel images: a ring of three lines whose outside reads 0
// (ZELK_RingBufferConstantFill), one output line per step, and a per-pixel decision that the
// derived engine supplies. The decision reads rows() (the window's three rows, image pixel x at
// byte 1 + x of each) and writes one output pixel.
#pragma once

#include <cstdint>

#include "zelk_kernelattr.h"
#include "zelk_processengine.h"

namespace zelk {

class ZELK_RingBufferConstantFill;

class ZELK_NoiseReductionFilterNeighborsCoreEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool execute() override;
    bool terminate() override;
    using ZELK_ProcessEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          unsigned int T);
    // Writes output pixel x of the current line into out[x].
    virtual void decide(unsigned char* out, std::uint32_t x) = 0;

protected:
    // The window's rows for the current line (top first).
    const unsigned char* const* rows() const { return rows_; }
    unsigned int threshold() const { return threshold_; }

private:
    ZELK_RingBufferConstantFill* ring_ = nullptr;
    ZELK_KernelAttr window_{3, 3, 1, 1};
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t lines_done_ = 0;
    unsigned int threshold_ = 0;
    const unsigned char* const* rows_ = nullptr;
};

}  // namespace zelk
