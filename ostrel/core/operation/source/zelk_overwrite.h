// ZELK_Overwrite: writes an operand image over a base image with its top-left pixel at (x, y)
// of the base (either may be negative or beyond the base); the result has the base's header and
// only the covered pixels change. Unmasked, every covered pixel takes the operand's value (1-bit
// images of any channel count and all eight sample types). Masked, a 1-bit mask of the
// operand's size decides pixel by pixel: set takes the operand in every channel, clear keeps the
// base (1-bit bases and unsigned or signed 8-, 16- and 32-bit integer samples).
//
// The work is done by the pixel operator layer (zelk_oppixels_templ.h) with the Overwrite tag;
// an operand that does not overlap the base gives the base engine itself.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_Overwrite : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* base, ZELK_Engine* operand, ZELK_Engine* mask,
                                std::int32_t x, std::int32_t y);
    virtual ZELK_Engine* engine(ZELK_Engine* base, ZELK_Engine* operand, std::int32_t x,
                                std::int32_t y);
};

}  // namespace zelk
