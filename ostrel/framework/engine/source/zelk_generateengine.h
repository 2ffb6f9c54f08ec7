// ZELK_GenerateEngine: an engine without input that makes its image itself. Its output header
// must be valid.
#pragma once

#include "zelk_bufferoutputengine.h"

namespace zelk {

class ZELK_GenerateEngine : public ZELK_BufferOutputEngine {
public:
    using ZELK_BufferOutputEngine::ZELK_BufferOutputEngine;

    bool initiate(const ZELK_Header* header, ZELK_DstBuffer* dst) override;
};

}  // namespace zelk
