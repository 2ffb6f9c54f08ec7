// ZELK_Convolution: filters an image with a kernel (zelk_convolution8xnbitsengine.h); pixels
// outside the image repeat the nearest edge pixel, and the output has the input's header.
//
// 8- and 16-bit unsigned samples are summed in double, or in Q12 fixed point when asked
// (coefficients truncated toward zero to raw = coefficient x 4096); 32- and 64-bit floating
// samples always in double. The absolute-value flag makes integer samples take |sum|.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_kernel.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Convolution : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_Convolution(ZELK_Manager* manager) : ZELK_Utility(manager) {}

    // The engine copies the kernel; the caller may destroy it once this returns.
    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_Kernel<double>* kernel,
                                bool absolute, bool fixed_point);
};

}  // namespace zelk
