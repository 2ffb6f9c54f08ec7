// ZELK_CsPointConverter<T>: turns one pixel of one colour type into one pixel of another. The
// colour tables, grids and the sRGB/HSL point-to-point engine are built on these converters.
//
// T is the sample type of the values handled: unsigned char or unsigned short for the integer
// converters (names ending INT, samples 0..max), double for the others, which work on
// normalised values (sample / max; what the channels mean per colour type is described in
// zelk_csdecconverters.h). min is 0 and max the largest value of T (255, 65535, or the largest
// double).
//
// convert reads the source channels at in and writes the target channels at out; converters do
// not fail and report nothing. A converter made of stages holds them as members and runs them
// in order through an intermediate on the stack.
#pragma once

#include <limits>

#include "zelk_utility.h"

namespace zelk {

template <class T> class ZELK_CsPointConverter : public ZELK_Utility {
public:
    explicit ZELK_CsPointConverter(ZELK_Manager* manager)
        : ZELK_Utility(manager), min_(T{0}), max_(std::numeric_limits<T>::max())
    {
    }

    virtual void convert(const T* in, T* out) = 0;

    T min() const { return min_; }
    T max() const { return max_; }

private:
    T min_;
    T max_;
};

}  // namespace zelk
