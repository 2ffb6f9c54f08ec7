/*
 * Builds the raw-array sink for an input engine: the input's header is looked up first and a
 * failed lookup ends the call, then an engine is created on the input's source buffer and
 * registered, or null is passed on when there is no buffer.
 */
#include "zelk_writerawbytearray.h"

#include "zelk_engine.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_writerawbytearrayengine.h"

namespace zelk {

ZELK_Engine* ZELK_WriteRawByteArray::engine(ZELK_Engine* input, void* data, std::uint32_t size,
                                            std::uint32_t* counter)
{
    const ZELK_Header* header = input_header(
        manager(), input, {"ZELK_WriteRawByteArray::engine()", "zelk_writerawbytearray", 68});
    if (header == nullptr)
        return nullptr;
    ZELK_SrcBuffer* src = input->src_buffer();
    auto* engine = src != nullptr ? create_initiated<ZELK_WriteRawByteArrayEngine>(
                                        manager(), header, src, data, size, counter)
                                  : nullptr;
    return regist_engine(engine, src, nullptr);
}

}  // namespace zelk
