// ZELK_ProcessPlaneToLineEngine: a process engine that reads its whole input plane at once (raw
// input; the source block is height x line bytes) and then makes one output line per step.
#pragma once

#include <cstdint>

#include "zelk_processengine.h"

namespace zelk {

class ZELK_ProcessPlaneToLineEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    // One output line per call, the plane read on the first; false once the height is reached.
    bool execute() override;
    using ZELK_ProcessEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst) override;
    // Produces output line number line_count() from the plane.
    virtual bool process_line(const unsigned char* plane, unsigned char* dst_line) = 0;

    std::uint32_t line_count() const { return lines_; }

private:
    std::uint32_t lines_ = 0;
    const unsigned char* plane_ = nullptr;
};

}  // namespace zelk
