// ZELK_OpPixels1: the width-class front end of the pixel operators for 1-bit samples.
// ZELK_OpPixels1UnMasked<Op> (base, operand; Or and Overwrite) and
// ZELK_OpPixels1Masked<Overwrite> (base, operand, mask) build and register the engine of the
// same parameters (zelk_oppixels1engine_templ.h). The inputs have been cut by the operator
// layer (zelk_oppixels_templ.h) to lie inside the base from (x, y).
#pragma once

#include <cstdint>

#include "zelk_oppixels1engine_templ.h"
#include "zelk_oppixelswidth.h"

namespace zelk {

class ZELK_OpPixels1 : public ZELK_OpPixelsWidth {
public:
    using ZELK_OpPixelsWidth::ZELK_OpPixelsWidth;

    virtual ZELK_Engine* engine(const ZELK_Vector<ZELK_Engine*>& inputs, std::uint32_t x,
                                std::uint32_t y)
    {
        return build(inputs, x, y, {"ZELK_OpPixels1::engine()", "zelk_oppixels1_templ", 58});
    }
};

template <class Op>
class ZELK_OpPixels1UnMasked
    : public ZELK_OpPixelsWidthOf<ZELK_OpPixels1, ZELK_OpPixels1UnMaskedEngine<Op>, 2> {
public:
    using ZELK_OpPixelsWidthOf<ZELK_OpPixels1, ZELK_OpPixels1UnMaskedEngine<Op>,
                               2>::ZELK_OpPixelsWidthOf;
};

template <class Op>
class ZELK_OpPixels1Masked
    : public ZELK_OpPixelsWidthOf<ZELK_OpPixels1, ZELK_OpPixels1MaskedEngine<Op>, 3> {
public:
    using ZELK_OpPixelsWidthOf<ZELK_OpPixels1, ZELK_OpPixels1MaskedEngine<Op>,
                               3>::ZELK_OpPixelsWidthOf;
};

}  // namespace zelk
