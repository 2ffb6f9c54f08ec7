/*
 * Reduces a finite angle by fmod and then by at most one added or subtracted turn: 540 leaves 180,
 * which becomes -180.
 */
#include "zelk_angle.h"

#include <cmath>
#include <limits>

namespace zelk {

double wrap_degree_180(double x)
{
    // NaN never meets the loop's end condition, and fmod turns an infinity into NaN, so without
    // this exit the loop would not end.
    if (!std::isfinite(x)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    double value = x;
    do {
        value = std::fmod(value, 360.0);
        while (value < -180.0) {
            value += 360.0;
        }
        while (value >= 180.0) {
            value -= 360.0;
        }
    } while (!(value >= -180.0 && value < 180.0));
    return value;
}

}  // namespace zelk
