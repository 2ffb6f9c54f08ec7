// ZELK_WriteMemory: the front end of the memory sink; the last stage of a pipeline. The image
// goes into caller memory: a first chunk (data, size) and a callback that hands over further
// chunks. With the default callback and a raw image the whole image goes into the one array
// (ZELK_WriteRawByteArray); otherwise a ZELK_WriteMemoryEngine copies it chunk by chunk. The
// caller steps the returned engine with execute until it returns false.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_memorycallback.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_WriteMemory : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    // counter, when given, receives the bytes written so far.
    virtual ZELK_Engine* engine(ZELK_Engine* input, void* data, std::uint32_t size,
                                std::uint32_t* counter = nullptr,
                                ZELK_MemoryCallback callback = default_memory_callback,
                                std::uintptr_t user = 0);
};

}  // namespace zelk
