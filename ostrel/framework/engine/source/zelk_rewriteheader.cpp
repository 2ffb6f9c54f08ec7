/*
 * Checks the input and the new header, then leaves building the engine to build_engine.
 */
#include "zelk_rewriteheader.h"

#include "zelk_buildengine.h"
#include "zelk_openingchecks.h"
#include "zelk_rewriteheaderengine.h"

namespace zelk {

ZELK_Engine* ZELK_RewriteHeader::engine(ZELK_Engine* input, const ZELK_Header* new_header)
{
    // A missing new header goes in as the arguments flag, so it gets the same report as a missing
    // input.
    if (input_header(manager(), input, {"ZELK_RewriteHeader::engine()", "zelk_rewriteheader", 55},
                     new_header != nullptr) == nullptr)
        return nullptr;
    return build_engine<ZELK_RewriteHeaderEngine>(manager(), input, new_header);
}

}  // namespace zelk
