// ZELK_WindowFilterEngine: the frame of the window filters on masks (8-bit u_integer, one
// channel, raw, no palette): a ring of window-height input lines (ZELK_RingBuffer), one output
// line per step, and a line rule that the derived engine supplies.
//
// A derived engine's typed initiate opens with open (its version test, the process-engine
// initiate, the input test, each reported at the derived engine's own site), does its own
// checks and ends with one of the start calls, which keep the window and the image sizes,
// create the ring and set the output block to one line. Outside the image the ring repeats the
// nearest edge line and pixel (start_edge_ring) or reads one constant (start_constant_ring).
//
// Each step advances the ring by one input line and hands filter_line the window's rows (top
// first; image pixel x lies at byte anchor x + x of each, so the window of output pixel x
// starts at byte x) and an output line of width() bytes. Past the height, or when the ring or
// the output fails, the step answers false.
#pragma once

#include <cstdint>

#include "zelk_kernelattr.h"
#include "zelk_processengine.h"

namespace zelk {

class ZELK_RingBuffer;

class ZELK_WindowFilterEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool execute() override;
    // Ends the ring, then the process-engine teardown.
    bool terminate() override;
    using ZELK_ProcessEngine::initiate;

protected:
    // The version test, the process-engine initiate and the input test; a failing test reports
    // at (method, file, version_line) or (method, file, input_line).
    bool open(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
              const char* method, const char* file, std::int32_t version_line,
              std::int32_t input_line);
    bool start_edge_ring(const ZELK_Header* header, ZELK_DstBuffer* dst,
                         const ZELK_KernelAttr& window);
    bool start_constant_ring(const ZELK_Header* header, ZELK_DstBuffer* dst,
                             const ZELK_KernelAttr& window, unsigned int outside);

    // Writes the output line (width() bytes of out) of the window rows now in the ring.
    virtual void filter_line(const unsigned char* const* rows, unsigned char* out) = 0;

    const ZELK_KernelAttr& window() const { return window_; }
    std::uint32_t width() const { return width_; }

private:
    void keep_sizes(const ZELK_Header* header, const ZELK_KernelAttr& window);

    ZELK_RingBuffer* ring_ = nullptr;
    ZELK_KernelAttr window_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t lines_done_ = 0;
};

}  // namespace zelk
