/*
 * Range checks and double to Q12 conversions for the matrix and the offsets. The builder runs
 * fits_q12 on all three inputs before converting, since a false from to_q12 means failed memory,
 * not a value out of range.
 */
#include "zelk_colormatrixbuild.h"

namespace zelk::colormatrix_detail {

bool fits_q12(const ZELK_Matrix<double>& m)
{
    if (!m.has_storage())
        return true;
    for (std::uint32_t i = 0; i < m.rows(); ++i)
        for (std::uint32_t j = 0; j < m.columns(); ++j)
            if (!truncates_to_int32(m.at(i, j) * 4096.0))
                return false;
    return true;
}

bool fits_q12(const ZELK_Vector<double>* v)
{
    if (v != nullptr)
        for (double x : *v)
            if (!truncates_to_int32(x * 4096.0))
                return false;
    return true;
}

bool to_q12(const ZELK_Matrix<double>& m, ZELK_Matrix<ZELK_Q12>& out)
{
    if (!m.has_storage())
        return true;  // an empty matrix stays empty
    if (!out.resize(m.rows(), m.columns()))
        return false;
    // Truncation goes toward zero: 0.3 x 4096 = 1228.8 gives raw 1228, and -0.3 gives -1228.
    for (std::uint32_t i = 0; i < m.rows(); ++i)
        for (std::uint32_t j = 0; j < m.columns(); ++j)
            out.at(i, j) = to_q12(m.at(i, j));
    return true;
}

bool to_q12(ZELK_Manager* manager, const ZELK_Vector<double>* v,
            ZELK_AutoDestroyPtr<ZELK_Vector<ZELK_Q12>>& out)
{
    // Cleared before the null test, so that absent offsets do not leave those of an earlier call
    // in place.
    out.reset();
    if (v == nullptr)
        return true;
    out.reset(create<ZELK_Vector<ZELK_Q12>>(manager));
    if (!out || !out->reserve(v->size()))
        return false;
    // The pushes go unchecked because the reserve above has already made room for every value.
    for (double x : *v)
        out->push_back(to_q12(x));
    return true;
}

}  // namespace zelk::colormatrix_detail
