#include "zelk_smoothlutcurve.h"

#include <cmath>

#include "zelk_numeric.h"

namespace zelk {

int smooth_tone_curve(double* v)
{
    int passes = 0;
    while (passes < SMOOTH_TONE_PASSES) {
        ++passes;
        double largest = 0.0;
        for (int k = 1; k < 255; ++k) {
            const double smoothed = (v[k - 1] + v[k + 1]) * 0.5;
            const double change = std::fabs(v[k] - smoothed);
            if (change > largest)
                largest = change;
            v[k] = smoothed;
        }
        if (largest < 0.02)
            break;
    }
    return passes;
}

void expand_tone_curve(const double* v, unsigned char* steps)
{
    // The smoothed values stay within the range of the table's bytes, so these need no clamp.
    for (int k = 0; k < 255; ++k) {
        for (int i = 0; i < 16; ++i)
            steps[16 * k + i] =
                static_cast<unsigned char>(round_half_away(v[k] + i * (v[k + 1] - v[k]) * 0.0625));
    }
    for (int i = 0; i < 16; ++i) {
        const int step = round_half_away(v[255] + i * (v[255] - v[254]) * 0.0625);
        steps[4080 + i] = static_cast<unsigned char>(step < 0 ? 0 : step > 255 ? 255 : step);
    }
}

std::uint32_t dither_index(int random, unsigned char sample)
{
    const int d = round_half_away(random * (1.0 / 32767) * 15 - 8 + 16 * sample);
    // Within 0 .. 4095 for random numbers of 0 .. 32767; a generator of a wider range still
    // reads inside the table.
    if (d < 0)
        return 0u;
    return d < static_cast<int>(SMOOTH_TONE_STEPS) ? static_cast<std::uint32_t>(d)
                                                   : SMOOTH_TONE_STEPS - 1;
}

}  // namespace zelk
