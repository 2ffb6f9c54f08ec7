/*
 * Initiates the output side first and then tests the caller's header itself, so an invalid header
 * fails the initiate with ERROR_ARGUMENT even after the output side succeeded.
 */
#include "zelk_generateengine.h"

#include "zelk_manager.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_GenerateEngine::initiate(const ZELK_Header* header, ZELK_DstBuffer* dst)
{
    if (!ZELK_BufferOutputEngine::initiate(header, dst))
        return false;
    if (!header->is_valid()) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_GenerateEngine::initiate()", "zelk_generateengine", 48});
        return false;
    }
    return true;
}

}  // namespace zelk
