#pragma once

// Deterministic scalar maths for the artwork generator.
//
// The committed pictures must come out byte for byte the same on every
// machine and with every compiler, so the drawing code uses only the IEEE
// operations that are exactly rounded everywhere (+ - * / sqrt, floor) and
// the few transcendental functions below, which are built from those
// operations alone instead of coming from the C library.

#include <cmath>

namespace rivaroz::assets::dm {

inline constexpr double pi = 3.14159265358979323846;

double sin(double x);
double cos(double x);
double exp(double x);
double log(double x);  // x > 0
double atan2(double y, double x);

inline double sqrt(double x)
{
    return std::sqrt(x);
}
inline double floor(double x)
{
    return std::floor(x);
}
inline double clamp(double x, double lo, double hi)
{
    return x < lo ? lo : (x > hi ? hi : x);
}
inline double clamp01(double x)
{
    return clamp(x, 0.0, 1.0);
}
inline double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}
inline double smoothstep(double e0, double e1, double x)
{
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}
inline double hypot(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

}  // namespace rivaroz::assets::dm
