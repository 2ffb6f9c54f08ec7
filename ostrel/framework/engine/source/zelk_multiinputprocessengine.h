// ZELK_MultiInputProcessEngine: an engine with several inputs and one output. The output header
// starts as a copy of the first input header.
#pragma once

#include "zelk_bufferoutputengine.h"
#include "zelk_nbuffersinputengine.h"

namespace zelk {

class ZELK_MultiInputProcessEngine : public ZELK_BufferOutputEngine,
                                     public ZELK_NBuffersInputEngine {
public:
    explicit ZELK_MultiInputProcessEngine(ZELK_Manager* manager)
        : ZELK_BufferOutputEngine(manager), ZELK_NBuffersInputEngine(manager)
    {
    }

    using ZELK_BufferOutputEngine::initiate;
    using ZELK_NBuffersInputEngine::initiate;
    virtual bool initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                          const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst);

    using ZELK_NBuffersInputEngine::terminate;
    bool terminate() override;
};

}  // namespace zelk
