/*
 * Gives slow, direct tests of the fractal sets in double precision. The orbit tests (power-8 bulb
 * or Julia, quaternion slice, box and sphere folds) step a point until it passes a radius bound or
 * runs out of iterations. The solid sets (sponge, tetrahedra, octahedra) are decided either by
 * base-3 digits level by level or by recursing into half-size copies about each vertex. The
 * functions share no state and may be called in any order.
 */
#include "reference_sets.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace reference {

bool power8_bounded(Point p, Point c, bool julia, int iterations)
{
    Point w = p;
    // For the bulb the starting point is added at each step; for a Julia set the fixed c is added
    // instead.
    const Point add = julia ? c : p;
    for (int i = 0; i < iterations; ++i) {
        // The bound is checked before each step, so with zero iterations only the radius of p
        // itself is tested against 4.
        const double r = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
        if (r > 4.0) return false;
        // Theta is measured from the y axis; at the origin r is zero, so theta is set to 0 to
        // avoid dividing by it.
        const double theta = r > 0 ? std::acos(w.y / r) : 0.0;
        const double phi = std::atan2(w.x, w.z);
        const double r8 = std::pow(r, 8.0);
        // Raises w to the eighth power by taking the radius to the eighth and multiplying both
        // angles by 8. For example, w = (0, 1, 0) gives r = 1 and theta = 0, so the new point is
        // (add.x, 1 + add.y, add.z).
        w = {r8 * std::sin(8 * theta) * std::sin(8 * phi) + add.x, r8 * std::cos(8 * theta) + add.y,
             r8 * std::sin(8 * theta) * std::cos(8 * phi) + add.z};
    }
    // The loop tests the radius only before each step, so the result of the last step is checked
    // here.
    return std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z) <= 4.0;
}

namespace {

struct Quaternion {
    double r, i, j, k;
};

Quaternion multiply(Quaternion a, Quaternion b)
{
    // Hamilton product, with i*j = k, j*k = i and k*i = j; the order of a and b matters.
    return {a.r * b.r - a.i * b.i - a.j * b.j - a.k * b.k,
            a.r * b.i + a.i * b.r + a.j * b.k - a.k * b.j,
            a.r * b.j - a.i * b.k + a.j * b.r + a.k * b.i,
            a.r * b.k + a.i * b.j - a.j * b.i + a.k * b.r};
}

double norm2(Quaternion q)
{
    // Squared norm, compared against 64 so the radius-8 bound needs no square root.
    return q.r * q.r + q.i * q.i + q.j * q.j + q.k * q.k;
}

}  // namespace

bool quaternion_bounded(Point p, const double c[4], int iterations, int power)
{
    // The point fills the r, i and j parts; k starts at zero, which is the slice.
    Quaternion q{p.x, p.y, p.z, 0.0};
    for (int n = 0; n < iterations; ++n) {
        if (norm2(q) > 64.0) return false;
        Quaternion next = q;
        // Multiplies q in power - 1 times, so power 3 gives q*q*q; a power of 1 or less leaves q
        // unchanged.
        for (int k = 1; k < power; ++k) next = multiply(next, q);
        q = {next.r + c[0], next.i + c[1], next.j + c[2], next.k + c[3]};
    }
    return norm2(q) <= 64.0;
}

double box_orbit_radius(Point p, double scale, int iterations)
{
    Point w = p;
    for (int i = 0; i < iterations; ++i) {
        // Box fold: a coordinate beyond ±1 is reflected about that face, so 1.5 becomes 0.5 and
        // -1.2 becomes -0.8.
        for (double* v : {&w.x, &w.y, &w.z}) {
            if (*v > 1)
                *v = 2 - *v;
            else if (*v < -1)
                *v = -2 - *v;
        }
        const double r2 = w.x * w.x + w.y * w.y + w.z * w.z;
        // Sphere fold: inside r2 = 0.25 the factor is a fixed 4, up to the unit sphere it is 1/r2,
        // and beyond that it is 1. For example, r2 = 0.5 gives k = 2; both inner cases give 4 at
        // r2 = 0.25.
        const double k = r2 < 0.25 ? 4.0 : (r2 < 1.0 ? 1.0 / r2 : 1.0);
        w = {w.x * k * scale + p.x, w.y * k * scale + p.y, w.z * k * scale + p.z};
    }
    return std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
}

bool in_sponge(Point p, int levels)
{
    const std::array<double, 3> v{p.x, p.y, p.z};
    for (double c : v) {
        // Points outside the cube are never in the set; the faces count as inside.
        if (c < -1 || c > 1) return false;
    }
    double cell = 2.0;
    for (int level = 0; level < levels; ++level) {
        // The cell shrinks by three at each level, so level 0 uses thirds of the span of 2.
        cell /= 3.0;
        int middles = 0;
        for (double c : v) {
            // This gives the coordinate's base-3 digit at this level. For example, c = 0 at level
            // 0: (0 + 1) / (2/3) = 1.5, which floors to 1, the middle third. c = 1 gives 3, and 3
            // % 3 is 0.
            const auto digit = static_cast<long>(std::floor((c + 1.0) / cell)) % 3;
            middles += digit == 1;
        }
        // A point is removed as soon as two or more coordinates fall in middle thirds at the same
        // level.
        if (middles >= 2) return false;
    }
    return true;
}

namespace {

// Regular tetrahedron with vertices (1,1,1), (-1,-1,1), (1,-1,-1), (-1,1,-1).
bool in_tetra(Point p)
{
    // Each term is p dotted with a face's outward direction. A maximum of at most 1 means p is
    // inside all four faces; the 1e-9 keeps points on a face inside despite rounding.
    const double m =
        std::max({-p.x - p.y - p.z, -p.x + p.y + p.z, p.x - p.y + p.z, p.x + p.y - p.z});
    return m <= 1.0 + 1e-9;
}

bool tetra_set(Point p, int levels)
{
    if (!in_tetra(p)) return false;
    // Level 0 is the solid tetrahedron.
    if (levels == 0) return true;
    constexpr Point vertices[4] = {{1, 1, 1}, {-1, -1, 1}, {1, -1, -1}, {-1, 1, -1}};
    for (const Point& v : vertices) {
        // Doubling about v undoes shrinking by half toward v, so p is in the set if it lies in any
        // of the four half-size copies at the next level down. The calls grow up to 4^levels.
        if (tetra_set({2 * p.x - v.x, 2 * p.y - v.y, 2 * p.z - v.z}, levels - 1)) return true;
    }
    return false;
}

bool octa_set(Point p, int levels)
{
    // The solid octahedron is |x| + |y| + |z| ≤ 1, with the same rounding tolerance.
    if (std::abs(p.x) + std::abs(p.y) + std::abs(p.z) > 1.0 + 1e-9) return false;
    if (levels == 0) return true;
    constexpr Point vertices[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                   {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const Point& v : vertices) {
        // Six half-size copies, one at each vertex, so up to 6^levels calls.
        if (octa_set({2 * p.x - v.x, 2 * p.y - v.y, 2 * p.z - v.z}, levels - 1)) return true;
    }
    return false;
}

}  // namespace

bool in_tetrahedron_set(Point p, int levels)
{
    // Axes of the upright frame in the tetrahedron's own coordinates: up is
    // the direction of the vertex (1, 1, 1).
    const double s2 = std::sqrt(2.0), s3 = std::sqrt(3.0), s6 = std::sqrt(6.0);
    const Point ax{1 / s2, -1 / s2, 0}, up{1 / s3, 1 / s3, 1 / s3}, az{-1 / s6, -1 / s6, 2 / s6};
    // Each world coordinate is carried along its axis: world y goes along up, so (0, sqrt 3, 0)
    // lands on (1, 1, 1), the apex.
    const Point local{p.x * ax.x + p.y * up.x + p.z * az.x, p.x * ax.y + p.y * up.y + p.z * az.y,
                      p.x * ax.z + p.y * up.z + p.z * az.z};
    return tetra_set(local, levels);
}

bool in_octahedron_set(Point p, int levels)
{
    return octa_set(p, levels);
}

}  // namespace reference
