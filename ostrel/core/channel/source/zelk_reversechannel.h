// ZELK_ReverseChannel: reverses the order of the channels inside every pixel (red-green-blue
// becomes blue-green-red), for 1-bit pixels and for 8- and 16-bit samples of any data type.
// The output header is the input header unchanged, colour type included. A one-channel image
// is returned as it is; 1-bit input goes to ZELK_ReverseChannel1bit, 8 and 16 bits to
// ZELK_ReverseChannel8xNbits; any other bit depth that is not a whole number of bytes is
// refused here, wider samples by the engine.
//
// The row kernels are in zelk_reversechannelrow.h; the engines run them one line per step.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_ReverseChannel : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* input);
};

}  // namespace zelk
