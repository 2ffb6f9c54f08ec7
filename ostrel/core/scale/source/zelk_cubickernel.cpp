/*
 * Turns the output columns of a width pass into tap records. build_cubic_taps steps through the
 * padded line by the size ratio, splits each position into a whole part and a fraction, and lets
 * cubic_weights fill the weights. Both weight types start from cubic_outer_weights and take w[1]
 * as the remainder.
 */
#include "zelk_cubickernel.h"

#include "zelk_bytecount.h"

namespace zelk {

ZELK_CubicOuterWeights cubic_outer_weights(double t, double a)
{
    const double tm1 = t - 1.0;
    const double v = 1.0 - t;
    ZELK_CubicOuterWeights w;
    w.w0 = a * t * (tm1 * tm1);
    w.w2 = ((a + 2.0) * (v * v) - v - 1.0) * (v - 1.0);
    w.w3 = a * (1.0 - t) * (t * t);
    return w;
}

template <> void cubic_weights<ZELK_Q12>(double t, double a, std::int32_t (&w)[4])
{
    const ZELK_CubicOuterWeights outer = cubic_outer_weights(t, a);
    // For t = 0.5 and a = -1 the raw values are w0 = -512, w2 = 2560 and w3 = -512, which leaves
    // w1 = 2560 and a total of 4096.
    w[0] = ZELK_Q12(outer.w0).raw();
    w[2] = ZELK_Q12(outer.w2).raw();
    w[3] = ZELK_Q12(outer.w3).raw();
    // Wrapping 32-bit arithmetic: only an absurd a leaves the range.
    w[1] = static_cast<std::int32_t>(4096u - static_cast<std::uint32_t>(w[0]) -
                                     static_cast<std::uint32_t>(w[3]) -
                                     static_cast<std::uint32_t>(w[2]));
}

template <> void cubic_weights<double>(double t, double a, double (&w)[4])
{
    const ZELK_CubicOuterWeights outer = cubic_outer_weights(t, a);
    w[0] = outer.w0;
    w[2] = outer.w2;
    w[3] = outer.w3;
    w[1] = 1.0 - outer.w0 - outer.w2 - outer.w3;
}

bool cubic_padded_samples(std::uint32_t width, std::uint32_t channels, std::uint32_t& samples)
{
    const std::uint64_t count = (std::uint64_t{width} + 4) * channels;
    if (!fits_32(count))
        return false;
    samples = static_cast<std::uint32_t>(count);
    return true;
}

template <class W>
void build_cubic_taps(std::uint32_t in_width, std::uint32_t out_width, std::uint32_t channels,
                      double a, ZELK_CubicTap<W>* table)
{
    const double ratio = static_cast<double>(in_width) / static_cast<double>(out_width);
    const std::uint64_t last_n = std::uint64_t{in_width} + 1;  // taps up to padded width + 3
    double x = cubic_start_position(ratio);
    for (std::uint32_t i = 0; i < out_width; ++i, x += ratio) {
        std::uint64_t n = static_cast<std::uint64_t>(x);
        double t = x - static_cast<double>(n);
        // At t = 0 the outer weights vanish and w1 is 1. For in_width = 4, n becomes 5, the last
        // pixel's padded index, and the taps end at 7, the last padded pixel.
        if (n > last_n) {
            n = last_n;
            t = 0.0;
        }
        // x starts above 1.5, so n is at least 1 and n - 1 cannot wrap.
        table[i].offset = static_cast<std::uint32_t>((n - 1) * channels);
        cubic_weights<W>(t, a, table[i].w);
    }
}

template void build_cubic_taps<ZELK_Q12>(std::uint32_t, std::uint32_t, std::uint32_t, double,
                                         ZELK_CubicTap<ZELK_Q12>*);
template void build_cubic_taps<double>(std::uint32_t, std::uint32_t, std::uint32_t, double,
                                       ZELK_CubicTap<double>*);

}  // namespace zelk
