// The CIE Lab companding functions shared by the Lab and L* converters.
//   f(t)    = t^(1/3) when t > eps, else K t + 4/29
//   finv(t) = t^3     when t > 6/29, else (t - 4/29) / K
// with eps = (6/29)^3 and K = 1 / (3 (6/29)^2), both formed by repeated multiplication of 6/29.
// The cube root is taken with the exponent the calling converter holds (1/3).
#pragma once

namespace zelk::cielab {

inline constexpr double SIX_29 = 0.20689655172413793;
inline constexpr double FOUR_29 = 0.13793103448275862;
inline constexpr double SIX_29_SQUARED = SIX_29 * SIX_29;
inline constexpr double EPSILON = SIX_29_SQUARED * SIX_29;     // 0.0088564516790356...
inline constexpr double KAPPA = 1.0 / (3.0 * SIX_29_SQUARED);  // 7.787037037037036

double f(double t, double third);
double finv(double t);

}  // namespace zelk::cielab
