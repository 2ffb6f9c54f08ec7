// ZELK_ExpandFilterEngine: the engine of ZELK_ExpandFilter, one output line per step over a ring
// of window-height input lines that repeats the edge lines and pixels
// (ZELK_RingBufferOutlineCopy); initiate and the frame are ZELK_TargetFillFilterEngine's.
//
// The window of pixel (x, y) is columns x - anchor x .. x - anchor x + width - 1 of lines
// y - anchor y .. y - anchor y + height - 1. Output (x, y) is the fill value when any pixel of
// that window equals the target, else the input pixel.
//
// Windows of up to 64 columns take the vector window test (zelk_windowhits.h: each ring
// column's answer once, then the OR of width neighbouring answers, sixteen pixels per step).
// Wider ones scan each window from its rightmost column leftwards (each column from the bottom line
// up): a target in window column i lies in the windows of the next i + 1 pixels, so they are all
// decided at once. The shortcut runs only while every pixel it can decide lies inside the line
// (positions below width + anchor x - 2 x window width + 1, worked out signed, so that a window
// wider than half the line leaves the whole line to the plain test); the rest of the line tests
// each window in full. Both give the same bytes. Cost: at most width x height tests per pixel,
// about height x (1 + width / run of target-free columns) on typical masks.
#pragma once

#include <cstdint>

#include "zelk_kernelattr.h"
#include "zelk_targetfillfilterengine.h"

namespace zelk {

// One output line: rows are the window's ring rows (top first, image pixel x at byte
// anchor x + x), width the image width; writes exactly width bytes of out.
void expand_row(const unsigned char* const* rows, const ZELK_KernelAttr& window,
                std::uint32_t width, unsigned char target, unsigned char fill, unsigned char* out);

class ZELK_ExpandFilterEngine : public ZELK_TargetFillFilterEngine {
public:
    explicit ZELK_ExpandFilterEngine(ZELK_Manager* manager);

protected:
    void filter_line(const unsigned char* const* rows, unsigned char* out) override;
};

}  // namespace zelk
