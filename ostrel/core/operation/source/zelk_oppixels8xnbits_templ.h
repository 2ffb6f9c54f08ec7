// ZELK_OpPixels8xNBits: the width-class front end of the pixel operators for samples of 8, 16,
// 32 or 64 bits. ZELK_OpPixels8xNBitsUnMasked<Op, T> (base, operand) and
// ZELK_OpPixels8xNBitsMasked<Overwrite, T> (base, operand, mask) build and register the engine
// of the same parameters (zelk_oppixels8xnbitsengine_templ.h). The inputs have been cut by the
// operator layer (zelk_oppixels_templ.h) to lie inside the base from (x, y).
#pragma once

#include <cstdint>

#include "zelk_oppixels8xnbitsengine_templ.h"
#include "zelk_oppixelswidth.h"

namespace zelk {

class ZELK_OpPixels8xNBits : public ZELK_OpPixelsWidth {
public:
    using ZELK_OpPixelsWidth::ZELK_OpPixelsWidth;

    virtual ZELK_Engine* engine(const ZELK_Vector<ZELK_Engine*>& inputs, std::uint32_t x,
                                std::uint32_t y)
    {
        return build(inputs, x, y,
                     {"ZELK_OpPixels8xNBits::engine()", "zelk_oppixels8xnbits_templ", 131});
    }
};

template <class Op, class T>
class ZELK_OpPixels8xNBitsUnMasked
    : public ZELK_OpPixelsWidthOf<ZELK_OpPixels8xNBits, ZELK_OpPixels8xNBitsUnMaskedEngine<Op, T>,
                                  2> {
public:
    using ZELK_OpPixelsWidthOf<ZELK_OpPixels8xNBits, ZELK_OpPixels8xNBitsUnMaskedEngine<Op, T>,
                               2>::ZELK_OpPixelsWidthOf;
};

template <class Op, class T>
class ZELK_OpPixels8xNBitsMasked
    : public ZELK_OpPixelsWidthOf<ZELK_OpPixels8xNBits, ZELK_OpPixels8xNBitsMaskedEngine<Op, T>,
                                  3> {
public:
    using ZELK_OpPixelsWidthOf<ZELK_OpPixels8xNBits, ZELK_OpPixels8xNBitsMaskedEngine<Op, T>,
                               3>::ZELK_OpPixelsWidthOf;
};

}  // namespace zelk
