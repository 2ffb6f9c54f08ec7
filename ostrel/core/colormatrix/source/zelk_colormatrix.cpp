/*
 * Checks a colour-matrix request and picks who serves it. The input comes first, then the matrix
 * against its channel count, and only then the pass-through test, so a request that changes
 * nothing costs no engine. Otherwise a temporary front end builds the engine, and its null result
 * goes back to the caller.
 */
#include "zelk_colormatrix.h"

#include "zelk_colormatrix3x3_8xnbits.h"
#include "zelk_colormatrix8xnbits.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_numeric.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

namespace {

bool is_identity(const ZELK_Matrix<double>& m)
{
    // Unequal sides would change the channel count, so such a matrix cannot leave the image as it
    // is.
    if (m.rows() != m.columns())
        return false;
    for (std::uint32_t i = 0; i < m.rows(); ++i)
        for (std::uint32_t j = 0; j < m.columns(); ++j)
            if (!is_near(m.at(i, j), i == j ? 1.0 : 0.0, DOUBLE_TOLERANCE))
                return false;
    return true;
}

template <class FrontEnd>
ZELK_Engine* delegate(ZELK_Manager* manager, ZELK_Engine* input, const ZELK_Matrix<double>* matrix,
                      const ZELK_Vector<double>* pre, const ZELK_Vector<double>* post,
                      const ZELK_ColorType* color_type, bool fixed)
{
    FrontEnd* front = create<FrontEnd>(manager);
    if (front == nullptr)
        return nullptr;
    ZELK_Engine* engine = front->engine(input, matrix, pre, post, color_type, fixed);
    // The Q12 offsets held by the front end go with it; the engines' initiate has by then copied
    // the values into their own storage.
    front->destroy();
    return engine;
}

}  // namespace

ZELK_Engine* ZELK_ColorMatrix::engine(ZELK_Engine* input, const ZELK_Matrix<double>* matrix,
                                      const ZELK_Vector<double>* pre,
                                      const ZELK_Vector<double>* post,
                                      const ZELK_ColorType* color_type, bool fixed)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_ColorMatrix::engine()", "zelk_colormatrix", 52});
    if (header == nullptr)
        return nullptr;
    // A missing matrix fits no input.
    if (matrix == nullptr || matrix->columns() != header->channels) {
        // Columns stand for input channels: a 4 x 3 matrix suits a 3-channel image, a 3 x 4 one is
        // refused.
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_ColorMatrix::engine()", "zelk_colormatrix", 61});
        return nullptr;
    }
    // Colour types are compared by address, and null means no change. Offsets count by presence,
    // so a vector of zeros still gets an engine.
    const bool same_type = color_type == nullptr || color_type == header->color_type();
    if (pre == nullptr && post == nullptr && same_type && is_identity(*matrix))
        return input;
    if (matrix->rows() == 3 && matrix->columns() == 3)
        return delegate<ZELK_ColorMatrix3x3_8xNbits>(manager(), input, matrix, pre, post,
                                                     color_type, fixed);
    return delegate<ZELK_ColorMatrix8xNbits>(manager(), input, matrix, pre, post, color_type,
                                             fixed);
}

}  // namespace zelk
