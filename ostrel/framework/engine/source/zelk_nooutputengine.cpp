/*
 * Answers the questions about an output that does not exist: each method reports the illegal
 * operation on the manager and returns an empty result, so a caller has to test for it.
 */
#include "zelk_nooutputengine.h"

#include "zelk_manager.h"
#include "zelk_report.h"

namespace zelk {

const ZELK_Header* ZELK_NoOutputEngine::header()
{
    report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
           {"ZELK_NoOutputEngine::header()", "zelk_nooutputengine", 32});
    return nullptr;
}

ZELK_SrcBuffer* ZELK_NoOutputEngine::src_buffer()
{
    report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
           {"ZELK_NoOutputEngine::src_buffer()", "zelk_nooutputengine", 43});
    return nullptr;
}

ZELK_Vector<ZELK_Engine*> ZELK_NoOutputEngine::branch(std::uint32_t)
{
    report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
           {"ZELK_NoOutputEngine::branch()", "zelk_nooutputengine", 55});
    // The empty result is a vector without elements, so a loop over the branches does nothing.
    return ZELK_Vector<ZELK_Engine*>(manager());
}

}  // namespace zelk
