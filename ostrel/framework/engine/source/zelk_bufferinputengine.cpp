#include "zelk_bufferinputengine.h"

#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_BufferInputEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src)
{
    if (header == nullptr || src == nullptr) {
        report(manager_, ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_BufferInputEngine::initiate()", "zelk_bufferinputengine", 52});
        return false;
    }
    if (!header->is_valid()) {
        report(manager_, ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_BufferInputEngine::initiate()", "zelk_bufferinputengine", 58});
        return false;
    }
    src_ = src;
    return true;
}

bool ZELK_BufferInputEngine::read_raw(const ZELK_Header& header, Block block,
                                      const ZELK_ReportSite& site)
{
    std::uint32_t bytes = 0;
    const bool fits = block == Block::Line ? header.line_bytes(bytes) : header.plane_bytes(bytes);
    if (!ZELK_EncodeType::is_raw(header.encode_type()) || !fits) {
        report(manager_, ZELK_Status::ERROR_UNSUPPORTED, site);
        return false;
    }
    return src_ != nullptr && src_->block_bytes(bytes);
}

bool ZELK_BufferInputEngine::terminate(bool initiated)
{
    return initiated && src_ != nullptr ? src_->destroy() : true;
}

}  // namespace zelk
