// ZELK_AffineData<T>: the parameters of an affine transform: the 3 x 3 matrix that maps input
// coordinates (x, y, 1) to output coordinates (the identity when built), the fit flag (size
// the output to the bounding box of the transformed image; set when built), the fill values of
// type T (unsigned int or int), one per channel (none: 0 everywhere), and the block flag (set
// when built), and the cut: the window of the output to produce (width 0: the whole output;
// otherwise it lies inside the output), which spares a crop after the transform the pixels it
// would throw away. A matrix without storage (its allocation failed) makes the data unusable.
#pragma once

#include <cstdint>
#include <type_traits>

#include "zelk_matrix.h"
#include "zelk_vector.h"

namespace zelk {

template <class T> class ZELK_AffineData : public ZELK_Matrix<double> {
    static_assert(std::is_same_v<T, unsigned int> || std::is_same_v<T, int>);

public:
    explicit ZELK_AffineData(ZELK_Manager* manager) : ZELK_Matrix<double>(manager), fill(manager)
    {
        if (resize(3, 3)) {
            zero();
            for (std::uint32_t i = 0; i < 3; ++i)
                at(i, i) = 1.0;
        }
    }

    // This becomes a copy of other: matrix, both flags and the fill values; false when memory
    // fails.
    bool copy(const ZELK_AffineData& other)
    {
        if (!ZELK_Matrix<double>::copy(other))
            return false;
        fill = other.fill;
        if (fill.size() != other.fill.size())
            return false;
        fit = other.fit;
        block = other.block;
        cut = other.cut;
        return true;
    }

    // this := translation by (dx, dy) x this.
    bool translate(double dx, double dy)
    {
        ZELK_Matrix<double> t(manager());
        if (!t.resize(3, 3))
            return false;
        t.zero();
        t.at(0, 0) = 1.0;
        t.at(1, 1) = 1.0;
        t.at(2, 2) = 1.0;
        t.at(0, 2) = dx;
        t.at(1, 2) = dy;
        return multiply(t, *this);
    }

    bool fit = true;
    ZELK_Vector<T> fill;
    bool block = true;
    struct Cut {
        std::uint32_t x = 0, y = 0, width = 0, height = 0;
    } cut;
};

}  // namespace zelk
