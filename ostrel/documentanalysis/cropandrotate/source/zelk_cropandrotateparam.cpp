#include "zelk_cropandrotateparam.h"

#include <cmath>

#include "zelk_numeric.h"

namespace zelk {

namespace {

constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
constexpr double HALF_PI = 1.5707963267948966;

// Truncated toward zero into the unsigned 32-bit range.
std::uint32_t saturated(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(v);
}

// Makes a x (W - a) = b x (H - b) hold by recomputing one offset from the other.
void make_consistent(double w, double h, double& a, double& b)
{
    if (w == 0.0 || h == 0.0)
        return;  // no box to fit a rectangle into; the offsets stay as given
    const double da = w * w - 4.0 * b * (h - b);
    const double db = h * h - 4.0 * a * (w - a);
    if (da / (w * w) > db / (h * h))
        a = a < w / 2 ? (w - std::sqrt(da)) / 2 : (w + std::sqrt(da)) / 2;
    else
        b = b < h / 2 ? (h - std::sqrt(db)) / 2 : (h + std::sqrt(db)) / 2;
}

}  // namespace

ZELK_CropAndRotateParam::ZELK_CropAndRotateParam(const ZELK_CropAndRotate::Param& region)
{
    outer = {region.empty, region.x0, region.x1, region.y0, region.y1};
    const double w = region.width();
    const double h = region.height();
    double a = static_cast<std::uint32_t>(region.top_offset);
    double b = static_cast<std::uint32_t>(region.left_offset);
    make_consistent(w, h, a, b);

    double m = 0.0;  // the turn in radians, as a magnitude
    if (b > DOUBLE_TOLERANCE) {
        const double r = std::atan(a / b);
        const double t = r * DEGREES_PER_RADIAN;
        if (std::fabs(t - 45.0) <= DOUBLE_TOLERANCE || t < 45.0) {
            angle = -t;
            m = r;
        } else {
            angle = 90.0 - t;
            m = HALF_PI - r;
        }
    }

    // The object's sides: from the top touch to the left one, and to the right one.
    const double l1 = std::sqrt(a * a + b * b);
    const double l2 = std::sqrt((w - a) * (w - a) + (h - b) * (h - b));
    double object_w = w;
    double object_h = h;
    if (std::fabs(angle) > DOUBLE_TOLERANCE) {
        object_w = angle > 0.0 ? l1 : l2;
        object_h = angle > 0.0 ? l2 : l1;
    }
    const double turned_w = h * std::sin(m) + w * std::cos(m);
    const double turned_h = h * std::cos(m) + w * std::sin(m);
    inner.empty = false;
    inner.x0 = saturated((turned_w - object_w + 1) * 0.5);
    inner.y0 = saturated((turned_h - object_h + 1) * 0.5);
    inner.x1 = saturated(static_cast<double>(inner.x0) + object_w);
    inner.y1 = saturated(static_cast<double>(inner.y0) + object_h);
}

}  // namespace zelk
