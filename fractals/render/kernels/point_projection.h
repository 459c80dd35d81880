#pragma once

#include <cstdint>

namespace fractals {

// Maps fixed-point cloud coordinates to pixels: depth = f.p - f0, screen
// x = (r.p - r0) / depth + cx, y likewise with d; all vectors already scaled
// by the fixed-point unit.
struct Projection {
    float fx, fy, fz, f0;
    float rx, ry, rz, r0;
    float dx, dy, dz, d0;
    float cx, cy;
    int width, height;
};

// For n points: the pixel index each lands on (-1 when off screen or behind
// the camera), its weight (nearer is heavier) and weight times hue in [0, 1].
using ProjectFn = void (*)(const Projection& projection, const std::int16_t* x,
                           const std::int16_t* y, const std::int16_t* z, const std::uint16_t* hue,
                           int n, std::int32_t* index, float* weight, float* weighted_hue);

void project_points_scalar(const Projection& projection, const std::int16_t* x,
                           const std::int16_t* y, const std::int16_t* z, const std::uint16_t* hue,
                           int n, std::int32_t* index, float* weight, float* weighted_hue);
// Null where not built.
extern const ProjectFn project_points_avx2;

ProjectFn project_points_kernel(bool allow_simd);

}  // namespace fractals
