/*
 * Picks the source by the callback's address: only default_memory_callback itself selects the
 * in-place path, so another function that just returns false still gets the chunked engine.
 */
#include "zelk_readmemory.h"

#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_readbytearray.h"
#include "zelk_readmemoryengine.h"

namespace zelk {

ZELK_Engine* ZELK_ReadMemory::engine(const ZELK_Header* header, const void* data,
                                     std::uint32_t size, std::uint32_t* counter,
                                     ZELK_MemoryCallback callback, std::uintptr_t user)
{
    if (callback == default_memory_callback)
        return ZELK_ReadByteArray(manager()).engine(header, data, size, counter);
    ZELK_DstBuffer* dst = manager()->create_buffer();
    // A missing buffer becomes a null engine, so both failures leave through the same
    // regist_engine call.
    auto* engine = dst != nullptr ? create_initiated<ZELK_ReadMemoryEngine>(
                                        manager(), header, dst, data, size, counter, callback, user)
                                  : nullptr;
    return regist_engine(engine, nullptr, dst);
}

}  // namespace zelk
