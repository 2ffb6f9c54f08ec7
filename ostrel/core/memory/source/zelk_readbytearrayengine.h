// ZELK_ReadByteArrayEngine: the writer of a byte-array buffer, which already holds all data.
// It only gives the buffer its block size and the image its header; it never runs.
#pragma once

#include "zelk_bufferoutputengine.h"

namespace zelk {

class ZELK_ReadByteArrayEngine : public ZELK_BufferOutputEngine {
public:
    using ZELK_BufferOutputEngine::ZELK_BufferOutputEngine;

    // Refused: the data is in the buffer from the start.
    bool execute() override;
    bool initiate(const ZELK_Header* header, ZELK_DstBuffer* dst) override;
};

}  // namespace zelk
