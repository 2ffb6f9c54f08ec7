// Rotation and inversion of double matrices.
//
// rotate(t): the matrix is built from d = (360 - t) normalised to [0, 360) as a double angle;
// within 2^-52 of 0 or 360, 90, 180 and 270 its cosine and sine are exactly (1, 0), (0, 1),
// (-1, 0) and (0, -1), otherwise cos and sin of d x 0.017453292519943295 radians. R holds
// cos d and sin d in its first row and -sin d and cos d in its second, which is [[cos t, -sin t],
// [sin t, cos t]] for the clockwise angle t.
//
// inverse(m): Gauss-Jordan elimination in place on a copy of m. Each column takes as pivot the
// row of largest magnitude from the current row down (the first on a tie); a pivot of at most
// 2^-52 (or NaN) refuses. The pivot row is divided by the pivot, the column is cleared from
// every other row, and the row exchanges, recorded per column, are undone on the columns in
// reverse order at the end.
#include "zelk_matrix.h"

#include <cmath>
#include <limits>
#include <utility>

#include "zelk_angle.h"
#include "zelk_bytecount.h"
#include "zelk_numeric.h"
#include "zelk_status.h"

namespace zelk {

void* matrix_detail::allocate_elements(ZELK_Manager* manager, std::uint64_t count, std::size_t size)
{
    // count < 2^64 and size is small, so only a count inside 32 bits keeps bytes exact.
    const std::uint64_t bytes = count * size;
    if (!fits_32(count) || !fits_32(bytes) || bytes != static_cast<std::size_t>(bytes)) {
        // Beyond a 32-bit address space: the manager has no such memory to give.
        manager->report(ZELK_Status::ERROR_MEMORY, "ZELK_ManagerImpl::allocate()",
                        "zelk_managerimpl", 62);
        return nullptr;
    }
    return manager->allocate(static_cast<std::size_t>(bytes));
}

namespace {

struct CosSin {
    double cos;
    double sin;
};

CosSin rotation_cos_sin(double d)
{
    const double eps = DOUBLE_TOLERANCE;
    if (is_near(d, 0.0, eps) || is_near(d, 360.0, eps)) {
        return {1.0, 0.0};
    }
    if (is_near(d, 90.0, eps)) {
        return {0.0, 1.0};
    }
    if (is_near(d, 180.0, eps)) {
        return {-1.0, 0.0};
    }
    if (is_near(d, 270.0, eps)) {
        return {0.0, -1.0};
    }
    const double radians = d * 0.017453292519943295;
    return {std::cos(radians), std::sin(radians)};
}

void swap_rows(ZELK_Matrix<double>& a, std::uint32_t r1, std::uint32_t r2)
{
    for (std::uint32_t j = 0; j < a.columns(); ++j) {
        std::swap(a.at(r1, j), a.at(r2, j));
    }
}

void swap_columns(ZELK_Matrix<double>& a, std::uint32_t c1, std::uint32_t c2)
{
    for (std::uint32_t i = 0; i < a.rows(); ++i) {
        std::swap(a.at(i, c1), a.at(i, c2));
    }
}

// Eliminates column col with its pivot at (col, col): the pivot row is scaled so the pivot
// becomes 1 in place, every other row loses its multiple of it.
void eliminate(ZELK_Matrix<double>& a, std::uint32_t col)
{
    const std::uint32_t n = a.rows();
    const double pivot = a.at(col, col);
    a.at(col, col) = 1.0;
    for (std::uint32_t j = 0; j < n; ++j) {
        a.at(col, j) /= pivot;
    }
    for (std::uint32_t r = 0; r < n; ++r) {
        if (r == col) {
            continue;
        }
        const double factor = a.at(r, col);
        a.at(r, col) = 0.0;
        for (std::uint32_t j = 0; j < n; ++j) {
            a.at(r, j) -= a.at(col, j) * factor;
        }
    }
}

// Inverts the square matrix a in place; false when a pivot is too small.
bool gauss_jordan(ZELK_Matrix<double>& a, std::uint32_t* exchanged_with)
{
    const std::uint32_t n = a.rows();
    for (std::uint32_t col = 0; col < n; ++col) {
        std::uint32_t pivot_row = col;
        double largest = std::fabs(a.at(col, col));
        for (std::uint32_t r = col + 1; r < n; ++r) {
            const double magnitude = std::fabs(a.at(r, col));
            if (magnitude > largest) {
                largest = magnitude;
                pivot_row = r;
            }
        }
        if (!(largest > DOUBLE_TOLERANCE)) {
            return false;
        }
        exchanged_with[col] = pivot_row;
        if (pivot_row != col) {
            swap_rows(a, pivot_row, col);
        }
        eliminate(a, col);
    }
    for (std::uint32_t col = n; col-- > 0;) {
        if (exchanged_with[col] != col) {
            swap_columns(a, exchanged_with[col], col);
        }
    }
    return true;
}

}  // namespace

template <> bool ZELK_Matrix<double>::rotate(double degrees)
{
    const double d = ZELK_Angle<double, double>(360.0 - degrees).normalized().value();
    const CosSin cs = rotation_cos_sin(d);
    ZELK_Matrix<double> r(manager());
    if (!r.resize(3, 3)) {
        return false;
    }
    r.zero();
    r.at(0, 0) = cs.cos;
    r.at(0, 1) = cs.sin;
    r.at(1, 0) = -cs.sin;
    r.at(1, 1) = cs.cos;
    r.at(2, 2) = 1.0;
    return multiply(r, *this);
}

template <> bool ZELK_Matrix<double>::inverse(const ZELK_Matrix<double>& m)
{
    if (m.rows() != m.columns() || rows() < 2 || !has_storage() || !m.has_storage()) {
        return false;
    }
    ZELK_Matrix<double>* work = create(manager(), m);
    if (work == nullptr) {
        return false;
    }
    auto* exchanged_with = new_array<std::uint32_t>(manager(), m.rows());
    bool ok = exchanged_with != nullptr && gauss_jordan(*work, exchanged_with) && copy(*work);
    delete_array(manager(), exchanged_with);
    work->destroy();
    return ok;
}

}  // namespace zelk
