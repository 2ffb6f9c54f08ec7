// Cubic-convolution kernel: the four tap weights of one sampling position, and the column table
// of the width pass (one tap record per output column).
//
// The kernel is Keys' cubic with the free parameter a (the library's default is -1.0). For a
// position x in the padded line (two replicated samples in front of the first pixel), n =
// trunc(x) and t = x - n; the taps are the padded samples n - 1 .. n + 2 at distances 1 + t, t,
// 1 - t and 2 - t, with the weights
//   w0 = a t (t - 1)^2,  w2 = ((a + 2) v^2 - v - 1)(v - 1) with v = 1 - t,  w3 = a (1 - t) t^2,
// each product taken left to right with the squares formed first. The remaining weight makes the
// sum exact: in Q12 (ZELK_FixedRealImpl<int, 12>, 1.0 = 4096) w0, w2 and w3 are converted by the
// fixed-point rule (half away from zero) and w1 = 4096 - w0 - w3 - w2; in double
// w1 = 1 - w0 - w2 - w3. A constant line therefore stays constant.
//
// Positions: r = input size / output size in double, x(0) = r x 0.5 + 1.5 and x(i + 1) = x(i) + r,
// accumulated (input coordinate (i + 0.5) r - 0.5). The tap offset of a column is the index of
// its first tap's sample in the padded line, (n - 1) x channels, kept as a plain 32-bit integer
// beside the weights, so wide lines cannot overflow it.
#pragma once

#include <cstdint>

#include "zelk_fixedrealimpl.h"

namespace zelk {

using ZELK_Q12 = ZELK_FixedRealImpl<int, 12>;

// How each weight type stores its weights and forms its sums.
template <class W> struct ZELK_CubicWeightTraits;

template <> struct ZELK_CubicWeightTraits<ZELK_Q12> {
    using Raw = std::int32_t;  // raw Q12 value
};

template <> struct ZELK_CubicWeightTraits<double> {
    using Raw = double;
};

template <class W> using ZELK_CubicRaw = typename ZELK_CubicWeightTraits<W>::Raw;

// One output column of the width pass.
template <class W> struct ZELK_CubicTap {
    std::uint32_t offset;  // first tap's sample index in the padded line
    ZELK_CubicRaw<W> w[4];
};

// The double weights w0, w2, w3 of fraction t (w1 is formed by each weight type).
struct ZELK_CubicOuterWeights {
    double w0;
    double w2;
    double w3;
};
ZELK_CubicOuterWeights cubic_outer_weights(double t, double a);

// The four weights of fraction t in the weight type W.
template <class W> void cubic_weights(double t, double a, ZELK_CubicRaw<W> (&w)[4]);

// x(0) of a pass with ratio r, in padded coordinates.
inline double cubic_start_position(double ratio)
{
    return ratio * 0.5 + 1.5;
}

// Samples of the padded line of a width pass, (width + 4) x channels; false beyond 32 bits.
bool cubic_padded_samples(std::uint32_t width, std::uint32_t channels, std::uint32_t& samples);

// Fills table[0 .. out_width) for a width pass from in_width to out_width (both non-zero).
// A column whose position drifted past the last sample (possible only for enormous sizes, by
// accumulated rounding) takes the last padded pixel with weight 1, which is what the replicated
// edge gives.
template <class W>
void build_cubic_taps(std::uint32_t in_width, std::uint32_t out_width, std::uint32_t channels,
                      double a, ZELK_CubicTap<W>* table);

}  // namespace zelk
