// ZELK_AnalyzeEngine: the base of sinks and analysers: one input, no output. Registered
// without a destination buffer and stepped to its end by its caller; its results go to the
// caller's variables.
#pragma once

#include "zelk_bufferinputengine.h"
#include "zelk_nooutputengine.h"

namespace zelk {

class ZELK_AnalyzeEngine : public ZELK_NoOutputEngine, public ZELK_BufferInputEngine {
public:
    explicit ZELK_AnalyzeEngine(ZELK_Manager* manager)
        : ZELK_NoOutputEngine(manager), ZELK_BufferInputEngine(manager)
    {
    }

    // Nothing once the run holds an error; then the input side.
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src) override;
    using ZELK_BufferInputEngine::terminate;
    bool terminate() override { return ZELK_BufferInputEngine::terminate(initiated()); }
};

}  // namespace zelk
