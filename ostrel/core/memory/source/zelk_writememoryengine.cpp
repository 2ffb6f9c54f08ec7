#include "zelk_writememoryengine.h"

#include <algorithm>
#include <cstring>

#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memorysource.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"
#include "zelk_version.h"

namespace zelk {

bool ZELK_WriteMemoryEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, void* data,
                                      std::uint32_t size, std::uint32_t* counter,
                                      ZELK_MemoryCallback callback, std::uintptr_t user)
{
    if (!is_compatible_version(INTERFACE_VERSION)) {
        report(manager(), ZELK_Status::ERROR_VERSION,
               {"ZELK_WriteMemoryEngine::initiate()", "zelk_writememoryengine", 58});
        return false;
    }
    if (!ZELK_AnalyzeEngine::initiate(header, src))
        return false;
    const ZELK_ReportSite argument{"ZELK_WriteMemoryEngine::initiate()", "zelk_writememoryengine",
                                   67};
    if (data == nullptr || size == 0 || callback == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, argument);
        return false;
    }
    if (counter != nullptr)
        counter_ = counter;
    *counter_ = 0;
    chunks_.start(data, size, callback, user);
    height_ = header->height;
    raw_ = ZELK_EncodeType::is_raw(header->encode_type());
    mask_ = last_byte_mask(*header);
    return set_sink_block(*header, *src, manager(), argument);
}

bool ZELK_WriteMemoryEngine::execute()
{
    if (!chunks_.more || (raw_ && lines_ >= height_))
        return false;
    ZELK_SrcBuffer* src = input_buffer();
    std::uint32_t count = 0;
    const unsigned char* block = src->get(&count);
    if (block == nullptr)
        return false;
    std::uint32_t copied = 0;
    while (copied < count) {
        if (chunks_.remaining == 0) {
            const auto next = chunks_.next();
            if (next == ZELK_MemoryChunks<ZELK_WriteMemoryCallbackInfo>::Next::END) {
                report(manager(), ZELK_Status::ERROR_OUTPUT,
                       {"ZELK_WriteMemoryEngine::execute()", "zelk_writememoryengine", 154});
                return false;
            }
            if (next == ZELK_MemoryChunks<ZELK_WriteMemoryCallbackInfo>::Next::EMPTY) {
                report(manager(), ZELK_Status::ERROR_OUTPUT,
                       {"ZELK_WriteMemoryEngine::execute()", "zelk_writememoryengine", 146});
                return false;
            }
        }
        const std::uint32_t n = std::min(chunks_.remaining, count - copied);
        std::memcpy(chunks_.current, block + copied, n);
        chunks_.current += n;
        chunks_.remaining -= n;
        copied += n;
        *counter_ += n;
    }
    if (mask_ != 0xFF && count != 0)
        chunks_.current[-1] = static_cast<unsigned char>(chunks_.current[-1] & mask_);
    ++lines_;
    return src->release();
}

}  // namespace zelk
