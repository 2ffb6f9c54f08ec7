/*
 * Picks the sink from both the callback and the encoding of the input's header. The default
 * callback alone is not enough for the single-array path: encoded data takes the chunked engine
 * even then.
 */
#include "zelk_writememory.h"

#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_writememoryengine.h"
#include "zelk_writerawbytearray.h"

namespace zelk {

ZELK_Engine* ZELK_WriteMemory::engine(ZELK_Engine* input, void* data, std::uint32_t size,
                                      std::uint32_t* counter, ZELK_MemoryCallback callback,
                                      std::uintptr_t user)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_WriteMemory::engine()", "zelk_writememory", 51});
    if (header == nullptr)
        return nullptr;
    // Encoded data that outgrows its one array therefore ends with ERROR_OUTPUT when the chunked
    // engine asks for more.
    if (callback == default_memory_callback && ZELK_EncodeType::is_raw(header->encode_type()))
        return ZELK_WriteRawByteArray(manager()).engine(input, data, size, counter);
    ZELK_SrcBuffer* src = input->src_buffer();
    auto* engine = src != nullptr ? create_initiated<ZELK_WriteMemoryEngine>(
                                        manager(), header, src, data, size, counter, callback, user)
                                  : nullptr;
    // engine may be null here, and src is passed along all the same.
    return regist_engine(engine, src, nullptr);
}

}  // namespace zelk
