// ZELK_CsUtilityMaker<T>: plans a colour-space conversion of images of sample type T (unsigned
// char for 1- and 8-bit images, unsigned short for 16-bit). make(source, target, bits) picks
// the kind by the source colour type first and then by the target, and prepares its matrix,
// table or grid in the plan (a ZELK_CsUtility, see zelk_csutility.h). Pairs with an exact
// shortcut use a compiled-in matrix (zelk_csmatrices.h), an inversion table or an integer
// point converter; every other pair takes the generic plan through CIE XYZ: the source's
// to-XYZ and the target's from-XYZ converter fill a one-dimensional table (one channel to one)
// or a 33-node grid. The shortcuts per source:
//   s_rgb      gray 1 luma row; gray_reverse 3 via gray; ycbcr 1; cmy 0 inversion; cmyk 2
//              from Rgb2cmykINT; hsl 6
//   gray       s_rgb 1 grey spread; ycbcr 1 luma column; gray_reverse 5 (1 bit) or 0
//              inversion; lstar 7 (1 bit)
//   lstar      1 bit: gray_reverse 5, anything else 7
//   gray_reverse  s_rgb, ycbcr 4 via gray; gray 5 (1 bit) or 0 inversion; lstar 5 (1 bit)
//   ycbcr      s_rgb 1; gray 1 luma pick; gray_reverse 3 via gray
//   cmy        s_rgb 0 inversion; hsl 9 via s_rgb
//   cmyk       s_rgb 2 from Cmyk2rgbINT; hsl 9 via s_rgb
//   hsl        s_rgb 6; anything else 8 via s_rgb
//   adobe_rgb, icc_lab, itu_lab, xyz   hsl 9 via s_rgb
//
// Tables: the inversion table is max - i per entry, the same for every channel. A grid from an
// integer converter visits node k of an axis at the sample trunc(k x max / 32 + 0.5) (the sum
// of k steps of max / 32, clamped to [0, max]); the generic table at the running sum of k
// steps of 1 / max and the generic grid at k / 32, each result x max saturated to T (clamped,
// rounded half up).
#pragma once

#include <cstdint>

#include "zelk_autodestroyptr.h"
#include "zelk_colortype.h"
#include "zelk_cspointconverter.h"
#include "zelk_csutility.h"
#include "zelk_utility.h"

namespace zelk {

template <class T> class ZELK_CsUtilityMaker : public ZELK_Utility {
public:
    explicit ZELK_CsUtilityMaker(ZELK_Manager* manager) : ZELK_Utility(manager), plan_(manager) {}

    // True when the plan is ready (at once for source equal to target, without a plan).
    bool make(const ZELK_ColorType* source, const ZELK_ColorType* target, std::int32_t bits);

    const ZELK_CsUtility& plan() const { return plan_; }

private:
    bool plan_s_rgb();
    bool plan_gray();
    bool plan_gray_reverse();
    bool plan_ycbcr();
    bool plan_generic();
    bool generic_table();
    bool generic_grid(std::uint32_t inputs, std::uint32_t outputs);

    bool with_matrix(std::int32_t kind, const double* values, std::uint32_t rows,
                     std::uint32_t columns);
    bool with_inversion(std::int32_t kind, std::uint32_t channels);
    bool integer_grid(ZELK_CsPointConverter<T>& converter, std::uint32_t inputs,
                      std::uint32_t outputs);
    bool kind(std::int32_t k)
    {
        plan_.kind = k;
        return true;
    }

    ZELK_CsUtility plan_;
    const ZELK_ColorType* source_ = nullptr;
    const ZELK_ColorType* target_ = nullptr;
    std::int32_t bits_ = 0;
    double step_ = 0.03125;
    ZELK_AutoDestroyPtr<ZELK_CsPointConverter<double>> to_xyz_;
    ZELK_AutoDestroyPtr<ZELK_CsPointConverter<double>> from_xyz_;
    T max_ = 0;
};

}  // namespace zelk
