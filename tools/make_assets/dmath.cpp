/*
 * Gives sin, cos, exp, log and atan2 built only from basic arithmetic, floor, frexp and ldexp.
 * Each function shrinks its argument to a small range, then sums a fixed number of series terms,
 * so no library transcendental code is involved.
 */
#include "dmath.h"

namespace rivaroz::assets::dm {

namespace {

constexpr double ln2 = 0.69314718055994530942;

// sin on [-pi/2, pi/2] by its Taylor series (error below 1e-15).
double sin_reduced(double x)
{
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 10; ++n) {
        term *= -x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

// atan on [-tan(pi/8), tan(pi/8)] by its series.
double atan_reduced(double x)
{
    const double x2 = x * x;
    double power = x;
    double sum = x;
    for (int n = 1; n <= 20; ++n) {
        power *= -x2;
        sum += power / static_cast<double>(2 * n + 1);
    }
    return sum;
}

double atan(double x)
{
    if (x < 0.0) return -atan(-x);
    if (x > 1.0) return pi / 2.0 - atan(1.0 / x);
    // Above tan(pi/8), the identity pi/4 + atan((x-1)/(x+1)) brings the argument back into the
    // series range; for example x = 1 gives pi/4 + atan(0).
    if (x > 0.41421356237309503) return pi / 4.0 + atan_reduced((x - 1.0) / (x + 1.0));
    return atan_reduced(x);
}

}  // namespace

double sin(double x)
{
    // k is x / 2pi rounded to the nearest integer, so r lies in [-pi, pi]; for example x = 7 gives
    // k = 1 and r ≈ 0.717. The two folds use sin(pi - r) = sin r to land in [-pi/2, pi/2].
    const double k = std::floor(x / (2.0 * pi) + 0.5);
    double r = x - k * (2.0 * pi);
    if (r > pi / 2.0) r = pi - r;
    if (r < -pi / 2.0) r = -pi - r;
    return sin_reduced(r);
}

double cos(double x)
{
    return sin(x + pi / 2.0);
}

double exp(double x)
{
    if (x < -700.0) return 0.0;
    // Inputs below -700 give 0, and inputs above 700 are capped, so k stays inside ldexp's
    // exponent range.
    if (x > 700.0) x = 700.0;
    // x = k ln2 + r with |r| <= ln2/2, so e^x = 2^k e^r; for example x = 1 gives k = 1 and r ≈
    // 0.307.
    const double k = std::floor(x / ln2 + 0.5);
    const double r = x - k * ln2;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 16; ++n) {
        term *= r / static_cast<double>(n);
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double log(double x)
{
    if (x <= 0.0) return -1e300;
    int e = 0;
    const double m = std::frexp(x, &e);  // x = m * 2^e, m in [0.5, 1)
    // ln(m) = 2 atanh(s), s = (m - 1) / (m + 1), |s| <= 1/3.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double power = s;
    double sum = s;
    for (int n = 1; n <= 24; ++n) {
        power *= s2;
        sum += power / static_cast<double>(2 * n + 1);
    }
    // For x = 8, frexp gives m = 0.5 and e = 4, so s = -1/3 and the result is ln 0.5 + 4 ln2 = 3
    // ln2.
    return 2.0 * sum + static_cast<double>(e) * ln2;
}

double atan2(double y, double x)
{
    if (x > 0.0) return atan(y / x);
    // For x < 0, adding or subtracting pi puts the result in (-pi, pi]. On the y axis the angle is
    // fixed, and the origin gives 0.
    if (x < 0.0) return y >= 0.0 ? atan(y / x) + pi : atan(y / x) - pi;
    if (y > 0.0) return pi / 2.0;
    if (y < 0.0) return -pi / 2.0;
    return 0.0;
}

}  // namespace rivaroz::assets::dm
