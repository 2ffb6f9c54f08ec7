#include "zelk_bufferoutputengine.h"

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_manager.h"
#include "zelk_nop.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

ZELK_BufferOutputEngine::ZELK_BufferOutputEngine(ZELK_Manager* manager)
    : ZELK_Engine(manager), output_header_(manager)
{
}

std::uint32_t ZELK_BufferOutputEngine::output_line_bytes() const
{
    std::uint32_t line = 0;
    line_bytes(output_header_.bits_per_sample, output_header_.channels, output_header_.width, line);
    return line;
}

bool ZELK_BufferOutputEngine::destroy()
{
    if (dst_ != nullptr)
        dst_->dst_end();
    return ZELK_Engine::destroy();
}

bool ZELK_BufferOutputEngine::terminate()
{
    return initiated() && dst_ != nullptr ? dst_->destroy() : true;
}

ZELK_SrcBuffer* ZELK_BufferOutputEngine::src_buffer()
{
    return dst_ != nullptr ? dst_->create_src_buffer() : nullptr;
}

bool ZELK_BufferOutputEngine::initiate(const ZELK_Header* header, ZELK_DstBuffer* dst)
{
    if (!is_ok())
        return false;
    if (header == nullptr || dst == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_BufferOutputEngine::initiate()", "zelk_bufferoutputengine", 126});
        return false;
    }
    if (!output_header_.copy(*header))
        return false;
    dst_ = dst;
    return true;
}

ZELK_Vector<ZELK_Engine*> ZELK_BufferOutputEngine::branch(std::uint32_t n)
{
    ZELK_Vector<ZELK_Engine*> engines(manager());
    if (dst_ == nullptr)
        return engines;
    ZELK_Vector<ZELK_SrcBuffer*> sources = dst_->create_src_buffer(n);
    if (n == 0 || sources.size() != n)
        return engines;
    std::uint32_t handed = 0;
    if (engines.resize(n, nullptr)) {
        ZELK_Nop nop(manager());
        for (; handed < n; ++handed) {
            engines[handed] = nop.engine(header(), sources[handed]);
            if (engines[handed] == nullptr) {
                ++handed;  // the failed pass-through has destroyed its source
                break;
            }
        }
    }
    if (handed == n && engines[n - 1] != nullptr)
        return engines;
    // The sources not yet handed to a pass-through would keep the whole output alive.
    for (std::uint32_t i = handed; i < n; ++i)
        sources[i]->destroy();
    engines.clear();
    return engines;
}

}  // namespace zelk
