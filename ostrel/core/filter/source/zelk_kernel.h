// ZELK_Kernel<T>: a filter kernel, width x height coefficients in row-major order (the
// coefficient of kernel column k in kernel row r at index r x width + k) with the anchor of its
// ZELK_KernelAttr. The kernel owns its coefficients (manager memory); copies are deep. T is
// double, unsigned int (weight patterns) or ZELK_FixedRealImpl<int, 12>.
#pragma once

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
    // no coefficients, this kernel keeps none either and the answer is false.
    bool operator=(const ZELK_Kernel& other);

    const T* data() const { return coefficients_; }

private:
    void free_coefficients();

    T* coefficients_ = nullptr;
};

}  // namespace zelk
