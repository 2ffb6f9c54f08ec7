#include "zelk_analyzeplaneengine.h"

#include "zelk_bytecount.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_AnalyzePlaneEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src)
{
    if (!ZELK_AnalyzeEngine::initiate(header, src))
        return false;
    return read_raw(*header, Block::Plane,
                    {"ZELK_AnalyzePlaneEngine::initiate()", "zelk_analyzeplaneengine", 50});
}

bool ZELK_AnalyzePlaneEngine::execute()
{
    if (runs_ != 0)
        return false;
    ZELK_SrcBuffer* src = input_buffer();
    const unsigned char* plane = src->get(nullptr);
    if (plane == nullptr)
        return false;
    const bool analyzed = analyze(plane);
    const bool released = src->release();
    ++runs_;
    return analyzed && released;
}

}  // namespace zelk
