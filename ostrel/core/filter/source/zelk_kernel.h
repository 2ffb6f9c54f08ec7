// ZELK_Kernel<T>: a filter kernel, width x height coefficients in row-major order (the
// coefficient of kernel column k in kernel row r at index r x width + k) with the anchor of its
// ZELK_KernelAttr. The kernel owns its coefficients (manager memory); copies are deep. T is
// double, unsigned int (weight patterns) or ZELK_FixedRealImpl<int, 12>.
//
// The kernel remembers how many coefficients value() copied. Width and height stay public, so
// a kernel whose shape no longer has that many coefficients is invalid: data() gives none, and
// no reader runs past the copy.
#pragma once

#include <cstdint>

#include "zelk_kernelattr.h"
#include "zelk_utility.h"

namespace zelk {

template <class T> class ZELK_Kernel : public ZELK_Utility, public ZELK_KernelAttr {
public:
    // 0 x 0, anchor (0, 0), no coefficients.
    explicit ZELK_Kernel(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    ZELK_Kernel(const ZELK_Kernel&) = delete;
    ~ZELK_Kernel() override;

    // A new empty kernel in manager memory; null when it cannot be allocated.
    static ZELK_Kernel* create(ZELK_Manager* manager);

    // Replaces the coefficients by width x height values copied from data. Null data keeps the
    // old ones and answers false; a failed allocation leaves no coefficients and answers false.
    bool value(const T* data);
    // Shape, anchor and a copy of the coefficients of other (onto itself: true). When other has
    // no valid coefficients or the copy fails, this kernel is left empty (0 x 0, anchor (0, 0),
    // no coefficients) and the answer is false.
    bool operator=(const ZELK_Kernel& other);

    // The width x height coefficients, or null when there are none or the shape has changed
    // since they were given.
    const T* data() const
    {
        return count_ == std::uint64_t{width} * height ? coefficients_ : nullptr;
    }

private:
    void free_coefficients();

    T* coefficients_ = nullptr;
    std::uint64_t count_ = 0;
};

}  // namespace zelk
