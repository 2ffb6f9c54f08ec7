// ZELK_NoOutputEngine: an engine without output (sinks and analysers). It has no header, gives
// no source and cannot branch: each of these is refused with ERROR_ILLEGAL_OPERATION.
#pragma once

#include "zelk_engine.h"

namespace zelk {

class ZELK_NoOutputEngine : public ZELK_Engine {
public:
    using ZELK_Engine::ZELK_Engine;

    const ZELK_Header* header() override;
    ZELK_SrcBuffer* src_buffer() override;
    ZELK_Vector<ZELK_Engine*> branch(std::uint32_t n) override;
};

}  // namespace zelk
