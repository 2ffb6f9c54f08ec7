/*
 * Wraps the caller's array in a buffer, creates the engine that stands as its writer and registers
 * the two together.
 */
#include "zelk_readbytearray.h"

#include "zelk_bytearraydstbuffer.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_readbytearrayengine.h"

namespace zelk {

ZELK_Engine* ZELK_ReadByteArray::engine(const ZELK_Header* header, const void* data,
                                        std::uint32_t size, std::uint32_t* counter)
{
    auto* buffer =
        create_initiated<ZELK_ByteArrayDstBuffer>(manager(), header, data, size, counter);
    if (buffer == nullptr)
        return nullptr;
    auto* engine = create_initiated<ZELK_ReadByteArrayEngine>(manager(), header, buffer);
    // engine is not tested here, so regist_engine receives the buffer even when creating the
    // engine failed.
    return regist_engine(engine, nullptr, buffer);
}

}  // namespace zelk
