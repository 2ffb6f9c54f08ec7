// The chunk callback of the memory sources and sinks. An image enters or leaves a pipeline in
// chunks of the caller's memory: the engine starts with the chunk it was given and, each time a
// chunk is used up and more bytes are to be moved, calls the callback with its record. The
// callback may use the chunk just finished (a sink's filled chunk); it stores the next chunk's
// address and size in the record and returns true, or returns false when there is no further
// chunk. The user value is passed through unchanged; it holds an address where the caller
// needs one.
#pragma once

#include <cstdint>

namespace zelk {

class ZELK_MemoryCallbackInfo {
public:
    ZELK_MemoryCallbackInfo() = default;
    ZELK_MemoryCallbackInfo(const ZELK_MemoryCallbackInfo&) = default;
    ZELK_MemoryCallbackInfo& operator=(const ZELK_MemoryCallbackInfo&) = default;
    virtual ~ZELK_MemoryCallbackInfo() = default;

    // 1 at the first call of the callback, incremented after every call.
    std::int32_t call_number = 0;
    // The current chunk: set by the engine to the first chunk, replaced by the callback.
    void* data = nullptr;
    std::uint32_t size = 0;
    std::uintptr_t user = 0;
};

// The records of the source and of the sink share one layout.
class ZELK_ReadMemoryCallbackInfo : public ZELK_MemoryCallbackInfo {};
class ZELK_WriteMemoryCallbackInfo : public ZELK_MemoryCallbackInfo {};

using ZELK_MemoryCallback = bool (*)(ZELK_MemoryCallbackInfo* info);

// The walk over the chunks that the memory sources and sinks share: the current chunk's
// address and bytes left, the record, and the more-data flag (true until the callback has
// answered false or handed over an empty chunk).
template <class Info> class ZELK_MemoryChunks {
public:
    enum class Next { CHUNK, END, EMPTY };

    void start(void* data, std::uint32_t size, ZELK_MemoryCallback callback, std::uintptr_t user)
    {
        record.call_number = 1;
        record.data = data;
        record.size = size;
        record.user = user;
        callback_ = callback;
        current = static_cast<unsigned char*>(data);
        remaining = size;
    }

    // Calls the callback for the next chunk. END: it answered false; EMPTY: it answered true
    // with no address or size 0 (the more-data flag is then cleared).
    Next next()
    {
        more = callback_(&record);
        ++record.call_number;
        if (!more)
            return Next::END;
        if (record.data == nullptr || record.size == 0) {
            more = false;
            return Next::EMPTY;
        }
        current = static_cast<unsigned char*>(record.data);
        remaining = record.size;
        return Next::CHUNK;
    }

    Info record;
    unsigned char* current = nullptr;
    std::uint32_t remaining = 0;
    bool more = true;

private:
    ZELK_MemoryCallback callback_ = nullptr;
};

// The callback that has no further chunk. Given to a source or sink it means: the whole image
// lies in the one array given.
bool default_memory_callback(ZELK_MemoryCallbackInfo* info);

}  // namespace zelk
