// CImageScaleBase: a wrapper whose job scales its source; scale builds the stage that produces
// the scaled image from the input engine.
#pragma once

#include <cstdint>

#include "cmemoryreadwritedibimage.h"

namespace zelk {
class ZELK_Engine;
class ZELK_Manager;
}  // namespace zelk

namespace ostrel {

class CImageScaleBase : public CMemoryReadWriteDIBImage {
public:
    // The engine producing input scaled to width x height, or null.
    virtual zelk::ZELK_Engine* scale(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* input,
                                     std::uint32_t width, std::uint32_t height) = 0;
};

}  // namespace ostrel
