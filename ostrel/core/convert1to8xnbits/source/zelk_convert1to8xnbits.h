// ZELK_Convert1To8xNBits: a 1-bit image into an 8- or 16-bit integer image in which every clear
// bit becomes one given value and every set bit another (0 and 255 turn a mask into an 8-bit
// mask). The fast route of data-type conversion for 1-bit sources with integral scale and
// offset, and the way the document-analysis filters widen their 1-bit images.
//
// Target u_integer or s_integer with 8 or 16 bits (unsigned char, unsigned short, char, short);
// both values must lie in the range of that type. The engine (zelk_convert1to8xnbitsengine.h)
// precomputes the eight samples of each of the 256 byte values, so a line is made by copying
// eight samples per source byte: no per-bit test and no arithmetic, 2 or 4 KB of table.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_DataType;
class ZELK_Engine;

class ZELK_Convert1To8xNBits : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_DataType* type, std::uint16_t bits,
                                int clear_value, int set_value);
};

}  // namespace zelk
