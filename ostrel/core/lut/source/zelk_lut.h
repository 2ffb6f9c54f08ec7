// ZELK_Lut: maps every sample of an image through a one-dimensional table, output sample =
// table[input sample], with one table for all channels or one table per channel.
//
// Inputs are raw 8- or 16-bit integer samples without palette, any channel count: u_integer
// samples index their table from entry 0 (ZELK_LutU8xNbits), s_integer samples from the most
// negative value (ZELK_LutS8xNbits: sample -128 reads entry 0, sample 0 entry 128). A table
// (ZELK_LutData) has exactly 2^bits entries per channel, 1 channel or as many as the image,
// and entries of any of the eight sample types; the output image has the table's bits and data
// type, the input's size and channels, and the given colour type (the input's when none is
// given). The engine copies the table at initiate, so the caller may drop its table as soon as
// engine returns; per sample the work is one indexed load through the channel's table.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_ColorType;
class ZELK_Engine;
class ZELK_LutData;

class ZELK_Lut : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    // color: the output's colour type, or null to keep the input's.
    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_LutData* table,
                                const ZELK_ColorType* color);
};

}  // namespace zelk
