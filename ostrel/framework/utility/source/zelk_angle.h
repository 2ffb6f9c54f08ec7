// Angles in degrees, positive clockwise. ZELK_Angle<int, double> serves the right-angle rotation
// of run-length images, ZELK_Angle<double, double> the rotation by any angle; R is the real type
// in which a value is reduced.
//
// - A double angle is reduced when it is built: a negative x by wrap_degree_180, a non-negative
//   one to fmod(x, 360). normalized() wraps a copy into [0, 360): fmod(value, 360), plus 360 when
//   negative (for int: value % 360, plus 360 when negative). The copy is built as a new angle, so
//   a tiny negative value whose sum with 360 rounds to 360 ends as 0, inside the range.
// - wrap_degree_180 brings a finite x into [-180, 180). It ends for every input: NaN and the
//   infinities, which have no direction, give NaN (so a finiteness test of the caller still
//   refuses them), and so do the angles built from them.
#pragma once

#include <cmath>
#include <type_traits>

namespace zelk {

double wrap_degree_180(double x);

template <typename T, typename R> class ZELK_Angle {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, double>);
    static_assert(std::is_floating_point_v<R>);

public:
    explicit ZELK_Angle(T value) : value_(reduce(value)) {}
    ZELK_Angle(const ZELK_Angle&) = default;
    ZELK_Angle& operator=(const ZELK_Angle&) = default;
    virtual ~ZELK_Angle() = default;

    T value() const { return value_; }

    ZELK_Angle normalized() const
    {
        if constexpr (std::is_same_v<T, int>) {
            const int rest = value_ % 360;
            return ZELK_Angle(rest < 0 ? rest + 360 : rest);
        } else {
            const R rest = std::fmod(static_cast<R>(value_), R{360});
            return ZELK_Angle(static_cast<T>(rest < 0 ? rest + R{360} : rest));
        }
    }

private:
    static T reduce(T x)
    {
        if constexpr (std::is_same_v<T, int>) {
            return x;
        } else {
            return x < 0 ? wrap_degree_180(x) : std::fmod(x, T{360});
        }
    }

    T value_;
};

}  // namespace zelk
