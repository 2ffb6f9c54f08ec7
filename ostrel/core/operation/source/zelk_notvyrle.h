// ZELK_NotVYRLE: the inverse of a vy_rle image (1 bit, 1 channel), run by run: each output line
// holds the gaps of its input line, [0, last column] for an empty one. The runs of a line
// ascend and are separated by at least one clear pixel, so every gap is a run. The engine reads
// the whole input into a run buffer on its first step, then writes one line per step.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_processengine.h"
#include "zelk_utility.h"
#include "zelk_vyrlerunvector.h"

namespace zelk {

class ZELK_VYRLEBuffer;

class ZELK_NotVYRLE : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_NotVYRLE(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* image);
};

class ZELK_NotVYRLEEngine : public ZELK_ProcessEngine {
public:
    explicit ZELK_NotVYRLEEngine(ZELK_Manager* manager);

    bool execute() override;
    bool terminate() override;
    using ZELK_ProcessEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst) override;

private:
    ZELK_VYRLEBuffer* runs_ = nullptr;
    std::uint32_t line_ = 0;
    std::uint32_t last_column_ = 0;
    ZELK_VYRLERunVector out_;  // the gaps of the current line, kept between lines
};

}  // namespace zelk
