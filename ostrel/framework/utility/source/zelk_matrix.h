// ZELK_Matrix<T>: a rows x columns matrix of T in row-major order over manager memory, used for
// colour matrices (double, or Q12 fixed point) and for the 3 x 3 affine transforms of the
// rotation engines (double; points are columns (x, y, 1), so a transform is applied by
// multiplying on the left).
//
// A new matrix is 0 x 0 without storage. resize reallocates only when the element count
// changes and never clears; multiply needs storage in the result already (so a new matrix must
// be resized first) and copies an operand that is the result itself. Element counts and byte
// sizes are formed in 64 bits; one beyond 32 bits is refused as memory the manager cannot give.
//
// Double matrices also rotate (R x this with R = [[cos t, -sin t, 0], [sin t, cos t, 0],
// [0, 0, 1]], t in degrees clockwise, exact at right angles) and invert (Gauss-Jordan with
// partial pivoting, a pivot of magnitude at most 2^-52 refuses); see zelk_matrix.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_utility.h"

namespace zelk {

namespace matrix_detail {
// Memory for count elements of size bytes each; null (reported) when it cannot be given.
void* allocate_elements(ZELK_Manager* manager, std::uint64_t count, std::size_t size);
}  // namespace matrix_detail

template <typename T> class ZELK_Matrix : public ZELK_Utility {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    explicit ZELK_Matrix(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    ZELK_Matrix(const ZELK_Matrix&) = delete;
    ZELK_Matrix& operator=(const ZELK_Matrix&) = delete;
    ~ZELK_Matrix() override { release(); }

    // A new matrix in manager memory holding a copy of other; null when memory fails.
    static ZELK_Matrix* create(ZELK_Manager* manager, const ZELK_Matrix& other);

    // This matrix becomes a copy of other (shape and elements); false when memory fails.
    bool copy(const ZELK_Matrix& other);
    bool resize(std::uint32_t rows, std::uint32_t columns);
    void zero();
    // this := a x b.
    bool multiply(const ZELK_Matrix& a, const ZELK_Matrix& b);
    // this := R(degrees) x this (double matrices).
    bool rotate(double degrees);
    // this := the inverse of m (double matrices).
    bool inverse(const ZELK_Matrix& m);

    std::uint32_t rows() const { return rows_; }
    std::uint32_t columns() const { return columns_; }
    bool has_storage() const { return elements_ != nullptr; }
    // Row and column must lie inside the matrix.
    T& at(std::uint32_t row, std::uint32_t column)
    {
        return elements_[std::size_t{row} * columns_ + column];
    }
    const T& at(std::uint32_t row, std::uint32_t column) const
    {
        return elements_[std::size_t{row} * columns_ + column];
    }
    T* data() { return elements_; }
    const T* data() const { return elements_; }

private:
    std::uint64_t count() const { return std::uint64_t{rows_} * columns_; }
    void release();

    std::uint32_t rows_ = 0;
    std::uint32_t columns_ = 0;
    T* elements_ = nullptr;
};

template <> bool ZELK_Matrix<double>::rotate(double degrees);
template <> bool ZELK_Matrix<double>::inverse(const ZELK_Matrix<double>& m);

template <typename T> void ZELK_Matrix<T>::release()
{
    if (elements_ != nullptr) {
        manager()->deallocate(elements_);
        elements_ = nullptr;
    }
    rows_ = 0;
    columns_ = 0;
}

template <typename T>
ZELK_Matrix<T>* ZELK_Matrix<T>::create(ZELK_Manager* manager, const ZELK_Matrix& other)
{
    ZELK_Matrix* matrix = zelk::create<ZELK_Matrix>(manager);
    if (matrix == nullptr) {
        return nullptr;
    }
    if (!matrix->copy(other)) {
        matrix->destroy();
        return nullptr;
    }
    return matrix;
}

template <typename T> bool ZELK_Matrix<T>::copy(const ZELK_Matrix& other)
{
    if (&other == this) {
        return true;
    }
    if (!other.has_storage()) {
        release();
        return true;
    }
    if (!resize(other.rows_, other.columns_)) {
        return false;
    }
    for (std::uint64_t i = 0; i < count(); ++i) {
        elements_[i] = other.elements_[i];
    }
    return true;
}

template <typename T> bool ZELK_Matrix<T>::resize(std::uint32_t rows, std::uint32_t columns)
{
    const std::uint64_t wanted = std::uint64_t{rows} * columns;
    if (elements_ == nullptr || wanted != count()) {
        release();
        void* storage = matrix_detail::allocate_elements(manager(), wanted, sizeof(T));
        if (storage == nullptr) {
            return false;
        }
        elements_ = static_cast<T*>(storage);
        for (std::uint64_t i = 0; i < wanted; ++i) {
            ::new (static_cast<void*>(elements_ + i)) T;  // contents stay undefined
        }
    }
    rows_ = rows;
    columns_ = columns;
    return true;
}

template <typename T> void ZELK_Matrix<T>::zero()
{
    for (std::uint64_t i = 0; i < count(); ++i) {
        elements_[i] = T{};
    }
}

template <typename T> bool ZELK_Matrix<T>::multiply(const ZELK_Matrix& a, const ZELK_Matrix& b)
{
    if (a.columns_ != b.rows_ || !has_storage()) {
        return false;
    }
    ZELK_Matrix* self_copy = nullptr;
    if (&a == this || &b == this) {
        self_copy = create(manager(), *this);
        if (self_copy == nullptr) {
            return false;
        }
    }
    const ZELK_Matrix& left = &a == this ? *self_copy : a;
    const ZELK_Matrix& right = &b == this ? *self_copy : b;
    bool ok = true;
    if (rows_ != left.rows_ || columns_ != right.columns_) {
        ok = resize(left.rows_, right.columns_);
    }
    if (ok) {
        for (std::uint32_t i = 0; i < rows_; ++i) {
            for (std::uint32_t j = 0; j < columns_; ++j) {
                T sum{};
                for (std::uint32_t k = 0; k < left.columns_; ++k) {
                    sum += left.at(i, k) * right.at(k, j);
                }
                at(i, j) = sum;
            }
        }
    }
    if (self_copy != nullptr) {
        self_copy->destroy();
    }
    return ok;
}

}  // namespace zelk
