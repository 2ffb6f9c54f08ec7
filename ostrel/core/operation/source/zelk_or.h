// ZELK_Or: the bitwise OR of two images, image 1 ORed into image 0 with its top-left pixel at
// (x, y) of image 0 (either may be negative or beyond image 0); the result has image 0's header
// and only the covered pixels change. 1-bit images with one channel and unsigned 8- and 16-bit
// images. The work is done by the pixel operator layer (zelk_oppixels_templ.h) with the Or tag;
// an image 1 that does not overlap image 0 gives image 0 itself. Two vy_rle images placed at
// (0, 0) are united run by run (ZELK_OrVYRLE). The constant form ORs every sample with a
// constant (ZELK_OpConstLogical, zelk_opconstlogical_templ.h).
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_Or : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* image0, ZELK_Engine* image1, std::int32_t x,
                                std::int32_t y);
    virtual ZELK_Engine* engine(ZELK_Engine* image, std::uint32_t constant);
};

}  // namespace zelk
