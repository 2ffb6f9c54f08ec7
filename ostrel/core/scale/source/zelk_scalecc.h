// ZELK_ScaleCC: scaling to a new width and height by cubic convolution (Keys' kernel with the
// parameter a, default -1.0). The two passes are separable front ends on the stack: when the
// new height is below the input height the height pass runs first (the intermediate image is
// then the smaller one), otherwise the width pass. Images of at most 8 bits per sample use Q12
// fixed point unless told otherwise; equal sizes return the input engine itself.
#pragma once

#include <cstdint>

#include "zelk_scaleusingfixedreal.h"

namespace zelk {

class ZELK_ScaleCC : public ZELK_ScaleUsingFixedReal {
public:
    using ZELK_ScaleUsingFixedReal::ZELK_ScaleUsingFixedReal;

    ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t width, std::uint32_t height) override;
    ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t width, std::uint32_t height,
                        bool fixed) override;
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t width, std::uint32_t height,
                                bool fixed, double a);
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t width, std::uint32_t height,
                                double a);
};

}  // namespace zelk
