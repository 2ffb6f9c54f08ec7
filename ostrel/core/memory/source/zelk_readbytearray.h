// ZELK_ReadByteArray: the source of an image that lies whole in one caller array. The array
// becomes a byte-array buffer that readers see in place, with a writer that never runs.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;
class ZELK_Header;

class ZELK_ReadByteArray : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(const ZELK_Header* header, const void* data, std::uint32_t size,
                                std::uint32_t* counter = nullptr);
};

}  // namespace zelk
