// ZELK_ShrinkFilterEngine: the engine of ZELK_ShrinkFilter, one output line per step over a ring
// of window-height input lines whose rows above and below the image and whose margins hold the
// fill value (ZELK_RingBufferConstantFill with one constant); initiate and the frame are
// ZELK_TargetFillFilterEngine's.
//
// The window of pixel (x, y) is columns x - anchor x .. x - anchor x + width - 1 of lines
// y - anchor y .. y - anchor y + height - 1. Output (x, y) is the fill value when the input pixel
// equals the target and any pixel of the window differs from it, else the input pixel. Windows
// of up to 64 columns take the vector window test (zelk_windowhits.h: about (width + height) / 16
// vector steps per pixel); wider ones a window test per target pixel, stopped at the first other
// value, other pixels copied. Both give the same bytes.
#pragma once

#include <cstdint>

#include "zelk_kernelattr.h"
#include "zelk_targetfillfilterengine.h"

namespace zelk {

// One output line of count pixels: rows are the window's ring rows (top first, image pixel x at
// byte anchor x + x).
void shrink_row(const unsigned char* const* rows, const ZELK_KernelAttr& window,
                std::uint32_t count, unsigned char target, unsigned char fill, unsigned char* out);

class ZELK_ShrinkFilterEngine : public ZELK_TargetFillFilterEngine {
public:
    explicit ZELK_ShrinkFilterEngine(ZELK_Manager* manager);

protected:
    void filter_line(const unsigned char* const* rows, unsigned char* out) override;
};

}  // namespace zelk
