/*
 * Sizes and creates the real output buffer of an engine and runs the engine's single steps. A null
 * engine, a null header and an unusable size share one path: the capacity stays 0 or too large,
 * which is reported and answered with null.
 */
#include "zelk_blockworkflow.h"

#include "zelk_bytecount.h"

#include "zelk_dstbufferproxy.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_report.h"
#include "zelk_stblockdstbuffer.h"

namespace zelk {

ZELK_DstBufferBase* ZELK_BlockWorkflow::create_dst_buffer(ZELK_Engine* engine)
{
    const ZELK_Header* header = engine != nullptr ? engine->header() : nullptr;
    std::uint64_t capacity = 0;
    if (header != nullptr && !ZELK_EncodeType::is_raw(header->encode_type())) {
        capacity = ENCODED_CAPACITY;
    } else if (header != nullptr) {
        // Both factors are below 2^32, so the product is exact in 64 bits.
        const std::uint64_t line =
            line_bytes_64(header->bits_per_sample, header->channels, header->width);
        // A longer line leaves the capacity at 0 and is refused below.
        if (line <= UINT32_MAX)
            capacity = line * header->height;
    }
    // For example, 65536-byte lines times height 65536 give 2^32, one too many, while height 65535
    // still fits.
    if (capacity == 0 || capacity > UINT32_MAX) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_BlockWorkflow::create_dst_buffer()", "zelk_blockworkflow", 42});
        return nullptr;
    }
    return create_initiated<ZELK_STBlockDstBuffer>(manager(), static_cast<std::uint32_t>(capacity));
}

bool ZELK_BlockWorkflow::execute(ZELK_Engine* engine)
{
    if (engine->execute())
        return true;
    // After false the caller must not use engine again.
    engine->destroy();
    return false;
}

ZELK_DstBufferProxy* ZELK_BlockWorkflow::as_proxy(ZELK_DstBuffer* dst)
{
    return dynamic_cast<ZELK_DstBufferProxy*>(dst);
}

}  // namespace zelk
