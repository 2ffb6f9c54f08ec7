// ZELK_ScaleUsingFixedReal: a scaling front end that chooses Q12 fixed point for images of at
// most 8 bits per sample and double precision for deeper ones.
#pragma once

#include <cstdint>

#include "zelk_scale.h"

namespace zelk {

class ZELK_Engine;

class ZELK_ScaleUsingFixedReal : public ZELK_Scale {
public:
    using ZELK_Scale::ZELK_Scale;

    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t width, std::uint32_t height);
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t width, std::uint32_t height,
                                bool fixed) = 0;
};

}  // namespace zelk
