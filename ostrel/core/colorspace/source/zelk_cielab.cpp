/*
 * Evaluates the Lab companding curve and its inverse, whose two branches meet at 6/29.
 */
#include "zelk_cielab.h"

#include <cmath>

namespace zelk::cielab {

double f(double t, double third)
{
    return t > EPSILON ? std::pow(t, third) : KAPPA * t + FOUR_29;
}

double finv(double t)
{
    return t > SIX_29 ? t * t * t : (t - FOUR_29) / KAPPA;
}

}  // namespace zelk::cielab
