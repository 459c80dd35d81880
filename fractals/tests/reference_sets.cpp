#include "reference_sets.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace reference {

bool power8_bounded(Point p, Point c, bool julia, int iterations) {
    Point w = p;
    const Point add = julia ? c : p;
    for (int i = 0; i < iterations; ++i) {
        const double r = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
        if (r > 4.0) return false;
        const double theta = r > 0 ? std::acos(w.y / r) : 0.0;
        const double phi = std::atan2(w.x, w.z);
        const double r8 = std::pow(r, 8.0);
        w = {r8 * std::sin(8 * theta) * std::sin(8 * phi) + add.x, r8 * std::cos(8 * theta) + add.y,
             r8 * std::sin(8 * theta) * std::cos(8 * phi) + add.z};
    }
    return std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z) <= 4.0;
}

bool quaternion_bounded(Point p, const double c[4], int iterations) {
    double a = p.x, b = p.y, e = p.z, d = 0.0;
    for (int i = 0; i < iterations; ++i) {
        if (a * a + b * b + e * e + d * d > 64.0) return false;
        const double na = a * a - b * b - e * e - d * d + c[0];
        b = 2 * a * b + c[1];
        e = 2 * a * e + c[2];
        d = 2 * a * d + c[3];
        a = na;
    }
    return a * a + b * b + e * e + d * d <= 64.0;
}

double box_orbit_radius(Point p, double scale, int iterations) {
    Point w = p;
    for (int i = 0; i < iterations; ++i) {
        for (double* v : {&w.x, &w.y, &w.z}) {
            if (*v > 1) *v = 2 - *v;
            else if (*v < -1) *v = -2 - *v;
        }
        const double r2 = w.x * w.x + w.y * w.y + w.z * w.z;
        const double k = r2 < 0.25 ? 4.0 : (r2 < 1.0 ? 1.0 / r2 : 1.0);
        w = {w.x * k * scale + p.x, w.y * k * scale + p.y, w.z * k * scale + p.z};
    }
    return std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
}

bool in_sponge(Point p, int levels) {
    const std::array<double, 3> v{p.x, p.y, p.z};
    for (double c : v) {
        if (c < -1 || c > 1) return false;
    }
    double cell = 2.0;
    for (int level = 0; level < levels; ++level) {
        cell /= 3.0;
        int middles = 0;
        for (double c : v) {
            const auto digit = static_cast<long>(std::floor((c + 1.0) / cell)) % 3;
            middles += digit == 1;
        }
        if (middles >= 2) return false;
    }
    return true;
}

namespace {

// Regular tetrahedron with vertices (1,1,1), (-1,-1,1), (1,-1,-1), (-1,1,-1).
bool in_tetra(Point p) {
    const double m = std::max({-p.x - p.y - p.z, -p.x + p.y + p.z, p.x - p.y + p.z, p.x + p.y - p.z});
    return m <= 1.0 + 1e-9;
}

bool tetra_set(Point p, int levels) {
    if (!in_tetra(p)) return false;
    if (levels == 0) return true;
    constexpr Point vertices[4] = {{1, 1, 1}, {-1, -1, 1}, {1, -1, -1}, {-1, 1, -1}};
    for (const Point& v : vertices) {
        if (tetra_set({2 * p.x - v.x, 2 * p.y - v.y, 2 * p.z - v.z}, levels - 1)) return true;
    }
    return false;
}

bool octa_set(Point p, int levels) {
    if (std::abs(p.x) + std::abs(p.y) + std::abs(p.z) > 1.0 + 1e-9) return false;
    if (levels == 0) return true;
    constexpr Point vertices[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Point& v : vertices) {
        if (octa_set({2 * p.x - v.x, 2 * p.y - v.y, 2 * p.z - v.z}, levels - 1)) return true;
    }
    return false;
}

}  // namespace

bool in_tetrahedron_set(Point p, int levels) {
    // Axes of the upright frame in the tetrahedron's own coordinates: up is
    // the direction of the vertex (1, 1, 1).
    const double s2 = std::sqrt(2.0), s3 = std::sqrt(3.0), s6 = std::sqrt(6.0);
    const Point ax{1 / s2, -1 / s2, 0}, up{1 / s3, 1 / s3, 1 / s3}, az{-1 / s6, -1 / s6, 2 / s6};
    const Point local{p.x * ax.x + p.y * up.x + p.z * az.x, p.x * ax.y + p.y * up.y + p.z * az.y,
                      p.x * ax.z + p.y * up.z + p.z * az.z};
    return tetra_set(local, levels);
}

bool in_octahedron_set(Point p, int levels) { return octa_set(p, levels); }

}  // namespace reference
