// ZELK_ColorMatrix8xNbits: the colour-matrix front end for matrices of any shape (the general
// engine, zelk_colormatrix8xnbitsengine_templ.h). It owns the Q12 offsets of the fixed-point
// path until it ends.
#pragma once

#include "zelk_colormatrix.h"
#include "zelk_colormatrixbuild.h"

namespace zelk {

class ZELK_ColorMatrix8xNbits : public ZELK_ColorMatrix {
public:
    using ZELK_ColorMatrix::ZELK_ColorMatrix;

    ZELK_Engine* engine(ZELK_Engine* input, const ZELK_Matrix<double>* matrix,
                        const ZELK_Vector<double>* pre, const ZELK_Vector<double>* post,
                        const ZELK_ColorType* color_type, bool fixed) override;

private:
    ZELK_ColorMatrixQ12Offsets q12_;
};

}  // namespace zelk
