/*
 * Binds the shared builder to the unrolled 3 x 3 engine family, adding its own report sites and
 * Q12 offset storage.
 */
#include "zelk_colormatrix3x3_8xnbits.h"

#include "zelk_colormatrix3x3_8xnbitsengine_templ.h"

namespace zelk {

ZELK_Engine* ZELK_ColorMatrix3x3_8xNbits::engine(ZELK_Engine* input,
                                                 const ZELK_Matrix<double>* matrix,
                                                 const ZELK_Vector<double>* pre,
                                                 const ZELK_Vector<double>* post,
                                                 const ZELK_ColorType* color_type, bool fixed)
{
    // Filled by position: argument, fixed_unsupported, unsupported.
    static constexpr ZELK_ColorMatrixSites sites{
        {"ZELK_ColorMatrix3x3_8xNbits::engine()", "zelk_colormatrix3x3_8xnbits", 82},
        {"ZELK_ColorMatrix3x3_8xNbits::engine()", "zelk_colormatrix3x3_8xnbits", 135},
        {"ZELK_ColorMatrix3x3_8xNbits::engine()", "zelk_colormatrix3x3_8xnbits", 160}};
    // The shape is not tested here or in the builder; the engine's initiate refuses anything but
    // three channels in and out.
    return build_color_matrix<ZELK_ColorMatrix3x3_8xNbitsEngine>(
        manager(), q12_, input, matrix, pre, post, color_type, fixed, sites);
}

}  // namespace zelk
