// ZELK_ReadMemory: the front end of the memory source. The image lies in caller memory: a first
// chunk (data, size) and a callback that hands over further chunks. With the default callback
// the whole image is the one array and the byte-array source reads it in place; otherwise a
// ZELK_ReadMemoryEngine copies it chunk by chunk into its output.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_memorycallback.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;
class ZELK_Header;

class ZELK_ReadMemory : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    // counter, when given, receives the bytes read so far.
    virtual ZELK_Engine* engine(const ZELK_Header* header, const void* data, std::uint32_t size,
                                std::uint32_t* counter = nullptr,
                                ZELK_MemoryCallback callback = default_memory_callback,
                                std::uintptr_t user = 0);
};

}  // namespace zelk
