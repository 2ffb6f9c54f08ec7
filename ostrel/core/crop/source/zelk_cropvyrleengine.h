// ZELK_CropVYRLEEngine: the crop of a vy_rle image, run by run, one input line per step. The
// lines above the rectangle are read and dropped; in each line inside it every run that touches
// the columns x0 to x1 is clipped to them and shifted left by x0, the others are dropped, and
// the line is written with its end record. The engine ends as soon as the last wanted line is
// written, so lines below the rectangle are never read. Width and height are cut to what
// remains of the image from the origin before x1 and y1 are formed. A line the input no longer
// delivers counts as empty; a step ends the engine once the manager holds a failure.
#pragma once

#include <cstdint>

#include "zelk_processengine.h"
#include "zelk_vyrlerunvector.h"

namespace zelk {

class ZELK_VYRLELine;

class ZELK_CropVYRLEEngine : public ZELK_ProcessEngine {
public:
    explicit ZELK_CropVYRLEEngine(ZELK_Manager* manager);

    bool execute() override;
    bool terminate() override;
    using ZELK_ProcessEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          std::uint32_t x, std::uint32_t y, std::uint32_t width,
                          std::uint32_t height);

private:
    // Reads the next input line; false once the manager holds a failure.
    bool read_line();

    std::uint32_t x0_ = 0;
    std::uint32_t x1_ = 0;  // inclusive
    std::uint32_t y0_ = 0;
    std::uint32_t y1_ = 0;  // inclusive
    std::uint32_t read_ = 0;
    ZELK_VYRLELine* line_ = nullptr;
    ZELK_VYRLERunVector out_;
};

}  // namespace zelk
