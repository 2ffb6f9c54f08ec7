// ZELK_NopEngine: passes its input through unchanged, one block per step; its output blocks are
// as large as its input blocks. A branch is made of these.
#pragma once

#include "zelk_processengine.h"

namespace zelk {

class ZELK_NopEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool execute() override;
    using ZELK_ProcessEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst) override;
};

}  // namespace zelk
