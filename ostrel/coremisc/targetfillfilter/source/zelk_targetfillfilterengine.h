// ZELK_TargetFillFilterEngine: what the expand and shrink engines share: a window of the
// caller's (copied), a target value and a fill value, on the frame of ZELK_WindowFilterEngine.
// The derived engine names its report sites and what lies outside the image (the nearest edge
// pixel, or the fill value) and supplies the line rule (filter_line).
//
// Initiate, in this order: the version test, the process-engine initiate, the input test
// (8-bit u_integer, one channel, raw, no palette); the window test (no window, an empty one or
// one with its anchor outside); a window of one row or one column is refused as well; then the
// window, target and fill are kept, the ring is created and the output block is one line.
#pragma once

#include <cstdint>

#include "zelk_kernelattr.h"
#include "zelk_windowfilterengine.h"

namespace zelk {

class ZELK_TargetFillFilterEngine : public ZELK_WindowFilterEngine {
public:
    // The report sites of the derived engine's initiate: its method and file, and the lines of
    // the version test, the input test, the window test and the one-row-or-column test.
    struct Sites {
        const char* method;
        const char* file;
        std::int32_t version_line;
        std::int32_t input_line;
        std::int32_t window_line;
        std::int32_t thin_line;
    };
    enum class Outside { edge, fill };

    ZELK_TargetFillFilterEngine(ZELK_Manager* manager, const Sites& sites, Outside outside)
        : ZELK_WindowFilterEngine(manager), sites_(sites), outside_(outside)
    {
    }

    using ZELK_WindowFilterEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_KernelAttr* window, unsigned char target, unsigned char fill);

protected:
    unsigned char target() const { return target_; }
    unsigned char fill() const { return fill_; }

private:
    Sites sites_;
    Outside outside_;
    unsigned char target_ = 0;
    unsigned char fill_ = 0;
};

}  // namespace zelk
