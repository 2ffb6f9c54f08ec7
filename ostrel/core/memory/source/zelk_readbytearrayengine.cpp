/*
 * Prepares the block size of a buffer that is full from the start and reports an error if asked to
 * run.
 */
#include "zelk_readbytearrayengine.h"

#include "zelk_dstbuffer.h"
#include "zelk_manager.h"
#include "zelk_memorysource.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_ReadByteArrayEngine::execute()
{
    report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
           {"ZELK_ReadByteArrayEngine::execute()", "zelk_readbytearrayengine", 35});
    return false;
}

bool ZELK_ReadByteArrayEngine::initiate(const ZELK_Header* header, ZELK_DstBuffer* dst)
{
    const ZELK_ReportSite site{"ZELK_ReadByteArrayEngine::initiate()", "zelk_readbytearrayengine",
                               68};
    if (!check_version(manager(), site))
        return false;
    // set_source_block dereferences both pointers, so it is reached only after the base class has
    // accepted them.
    return ZELK_BufferOutputEngine::initiate(header, dst) &&
           set_source_block(*header, *dst, manager(), site);
}

}  // namespace zelk
