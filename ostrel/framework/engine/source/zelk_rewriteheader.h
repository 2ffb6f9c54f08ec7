// ZELK_RewriteHeader: the front end that gives an image another header without touching its
// bytes (a ZELK_RewriteHeaderEngine over the input).
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Header;

class ZELK_RewriteHeader : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_RewriteHeader(ZELK_Manager* manager) : ZELK_Utility(manager) {}

    ZELK_Engine* engine(ZELK_Engine* input, const ZELK_Header* new_header);
};

}  // namespace zelk
