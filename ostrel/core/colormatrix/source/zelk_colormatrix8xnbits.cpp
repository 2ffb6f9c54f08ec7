/*
 * Hands a matrix of any shape to the shared builder with the general engine, which sizes its
 * arrays from the channel counts at initiate.
 */
#include "zelk_colormatrix8xnbits.h"

#include "zelk_colormatrix8xnbitsengine_templ.h"

namespace zelk {

ZELK_Engine* ZELK_ColorMatrix8xNbits::engine(ZELK_Engine* input, const ZELK_Matrix<double>* matrix,
                                             const ZELK_Vector<double>* pre,
                                             const ZELK_Vector<double>* post,
                                             const ZELK_ColorType* color_type, bool fixed)
{
    static constexpr ZELK_ColorMatrixSites sites{
        {"ZELK_ColorMatrix8xNbits::engine()", "zelk_colormatrix8xnbits", 83},
        {"ZELK_ColorMatrix8xNbits::engine()", "zelk_colormatrix8xnbits", 136},
        {"ZELK_ColorMatrix8xNbits::engine()", "zelk_colormatrix8xnbits", 161}};
    // On the fixed-point path the builder puts the converted offsets in q12_, and a later
    // fixed-point call on this object replaces them.
    return build_color_matrix<ZELK_ColorMatrix8xNbitsEngine>(manager(), q12_, input, matrix, pre,
                                                             post, color_type, fixed, sites);
}

}  // namespace zelk
