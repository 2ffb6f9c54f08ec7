// ZELK_OpConstEngineBase: what the constant operators share whatever their sample type: the
// checks of initiate and the count of samples per line (channels x width).
#pragma once

#include <cstdint>

#include "zelk_processlinetolineengine.h"

namespace zelk {

class ZELK_OpConstEngineBase : public ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

protected:
    // Version, raw input read by lines, then the header test: no palette, and u_integer with 8
    // or 16 bits for a logical operator, 8, 16, 32 or 64 bits for an arithmetic one. Sets the
    // samples per line and the destination's block size of one line.
    bool initiate_const(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                        bool logical);

    std::uint32_t samples() const { return samples_; }

private:
    std::uint32_t samples_ = 0;
};

}  // namespace zelk
