// ZELK_ColorMatrix: maps every pixel of M channels to N channels through an N x M matrix,
// out_i = sum over j of m_ij (in_j + pre_j) + post_i, with an optional pre-offset vector (M
// values, added to the input) and post-offset vector (N values, added to the result). The
// output has N channels and, when one is given, the given colour type.
//
// The front end returns its input for an identity matrix without offsets or colour change
// (every element within 2^-52 of 1 on the diagonal and 0 elsewhere), sends 3 x 3 matrices to
// ZELK_ColorMatrix3x3_8xNbits (three sums unrolled) and every other shape to
// ZELK_ColorMatrix8xNbits. Both accept u_integer 8- and 16-bit and floating 32- and 64-bit
// samples; with the fixed-point flag, u_integer samples are computed in Q12
// (ZELK_FixedRealImpl<int, 12>: coefficients truncated to raw = trunc(x x 4096)) instead of
// double. The engines are in zelk_colormatrix8xnbitsengine_templ.h and
// zelk_colormatrix3x3_8xnbitsengine_templ.h; rounding rules in zelk_colormatrixengine_templ.h.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_matrix.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_ColorType;
class ZELK_Engine;

class ZELK_ColorMatrix : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    // pre, post and color_type may be null. The input itself, the output engine, or null.
    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_Matrix<double>* matrix,
                                const ZELK_Vector<double>* pre, const ZELK_Vector<double>* post,
                                const ZELK_ColorType* color_type, bool fixed);
};

}  // namespace zelk
