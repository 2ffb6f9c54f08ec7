// ZELK_ProcessEngine: an engine with one input and one output. Its three-argument initiate runs
// the output side (the output header starts as a copy of the input header; derived engines
// change it afterwards), then the input side. Terminate ends the input side first.
#pragma once

#include "zelk_bufferinputengine.h"
#include "zelk_bufferoutputengine.h"

namespace zelk {

class ZELK_ProcessEngine : public ZELK_BufferOutputEngine, public ZELK_BufferInputEngine {
public:
    explicit ZELK_ProcessEngine(ZELK_Manager* manager)
        : ZELK_BufferOutputEngine(manager), ZELK_BufferInputEngine(manager)
    {
    }

    using ZELK_BufferInputEngine::initiate;
    using ZELK_BufferOutputEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst);

    using ZELK_BufferInputEngine::terminate;
    bool terminate() override;
};

}  // namespace zelk
