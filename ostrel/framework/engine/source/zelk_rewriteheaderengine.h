// ZELK_RewriteHeaderEngine: passes its input through unchanged under another output header.
// For a raw new header both its source and its destination move one line of the new header per
// block.
#pragma once

#include "zelk_nopengine.h"

namespace zelk {

class ZELK_RewriteHeaderEngine : public ZELK_NopEngine {
public:
    using ZELK_NopEngine::ZELK_NopEngine;

    using ZELK_NopEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_Header* new_header);
};

}  // namespace zelk
