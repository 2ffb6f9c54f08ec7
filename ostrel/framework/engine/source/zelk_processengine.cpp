/*
 * Combines one input side and one output side; both results of terminate are taken before they are
 * joined, so the output side ends even when the input side fails.
 */
#include "zelk_processengine.h"

namespace zelk {

bool ZELK_ProcessEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                  ZELK_DstBuffer* dst)
{
    return ZELK_BufferOutputEngine::initiate(header, dst) &&
           ZELK_BufferInputEngine::initiate(header, src);
}

bool ZELK_ProcessEngine::terminate()
{
    const bool input = ZELK_BufferInputEngine::terminate(initiated());
    const bool output = ZELK_BufferOutputEngine::terminate();
    return input && output;
}

}  // namespace zelk
