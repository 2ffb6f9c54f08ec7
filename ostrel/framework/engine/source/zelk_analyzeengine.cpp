#include "zelk_analyzeengine.h"

namespace zelk {

bool ZELK_AnalyzeEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src)
{
    return is_ok() && ZELK_BufferInputEngine::initiate(header, src);
}

}  // namespace zelk
