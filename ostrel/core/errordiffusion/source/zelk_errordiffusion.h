// ZELK_ErrorDiffusion: turns a one-channel 8- or 16-bit u_integer grey image into a 1-bit image
// by error diffusion, line by line, left to right: a pixel whose value (sample plus the error
// carried to it) reaches the threshold, (max + 1) / 2, becomes 1 and gives max back; what is
// left over is shared out to neighbours on its right and on the next lines by the kernel's
// weights (zelk_errordiffusionrow.h). Three kernels, by type value:
//   0  4 weights over 2 lines, a rest tap keeps every error (ZELK_ErrorDiffusionType1)
//   1  12 weights over 3 lines, defaults dividing by 48 (ZELK_ErrorDiffusionType2)
//   2  9 weights over 2 lines (ZELK_ErrorDiffusionType3)
// Weights are 0 .. 255 each, at most 256 together, and divide by 256 unless they are type 1's
// defaults. Errors that fall beyond the image edges are dropped; every engine starts with no
// error. The output has the input's header with 1 bit per sample, most significant bit first,
// the bits after the width 0. A 1-bit one-channel input is returned as it is, and an unknown
// type value gives null without a report. Integer arithmetic only: per pixel one comparison and
// one multiplication per weight.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_Engine;

class ZELK_ErrorDiffusion : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* input, int type,
                                const ZELK_Vector<unsigned char>* weights);
    // Each kernel's default weights.
    virtual ZELK_Engine* engine(ZELK_Engine* input, int type);
};

}  // namespace zelk
