// ZELK_SmoothLUT: applies a 256-entry tone table to an 8-bit image without visible banding. The
// table of each channel is first relaxed (neighbour averaging until it stops changing by 0.02,
// at most 100 passes), then expanded to 4096 sub-steps by linear interpolation
// (zelk_smoothlutcurve.h); each sample then reads the sub-step 16 x sample plus a random offset
// in -8 .. 7, so a steep or jagged curve spreads neighbouring output values over an area instead
// of a hard edge.
//
// Input: raw u_integer 8-bit samples without palette, any channel count; the table a
// ZELK_LutData of 8-bit u_integer entries, one table of 256 entries per image channel, read
// only while engine runs. The output has the input's header. The random numbers come from the
// runtime's per-thread generator, seeded from the clock (seconds) at every engine, and are drawn
// channel by channel along each line (all samples of channel 0, then channel 1, ...); so two
// runs in different seconds give different bytes. Cost: the curve once per engine (channels x 4
// KB of tables), then per sample one random number, a few double operations and a table read.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;
class ZELK_LutData;

class ZELK_SmoothLUT : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(const ZELK_Engine* input, const ZELK_LutData* table);
};

}  // namespace zelk
