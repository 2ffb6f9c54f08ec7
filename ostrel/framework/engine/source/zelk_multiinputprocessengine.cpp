/*
 * Joins the output base and the several-input base into one initiate and one terminate. Initiate
 * runs the output side first, terminate ends the input side first.
 */
#include "zelk_multiinputprocessengine.h"

#include "zelk_manager.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_MultiInputProcessEngine::initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                                            const ZELK_Vector<ZELK_SrcBuffer*>& srcs,
                                            ZELK_DstBuffer* dst)
{
    // Must come before headers[0] is read below.
    if (headers.size() == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_MultiInputProcessEngine::initiate()", "zelk_multiinputprocessengine", 49});
        return false;
    }
    return ZELK_BufferOutputEngine::initiate(headers[0], dst) &&
           ZELK_NBuffersInputEngine::initiate(headers, srcs);
}

bool ZELK_MultiInputProcessEngine::terminate()
{
    // Both results are stored before they are combined, so a failing input side does not keep the
    // output side from ending.
    const bool input = ZELK_NBuffersInputEngine::terminate(initiated());
    const bool output = ZELK_BufferOutputEngine::terminate();
    return input && output;
}

}  // namespace zelk
