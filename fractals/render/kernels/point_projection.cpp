/*
 * Projects each fixed-point cloud point to a pixel index, a depth weight and a weight-scaled hue,
 * and chooses between the AVX2 and portable versions at run time.
 */
#include "point_projection.h"

#include <algorithm>

#include "march.h"

namespace fractals {

// Same arithmetic as the AVX2 version, point by point.
void project_points_scalar(const Projection& p, const std::int16_t* x, const std::int16_t* y,
                           const std::int16_t* z, const std::uint16_t* hue, int n,
                           std::int32_t* index, float* weight, float* weighted_hue)
{
    for (int k = 0; k < n; ++k) {
        const auto px = static_cast<float>(x[k]), py = static_cast<float>(y[k]),
                   pz = static_cast<float>(z[k]);
        const float depth = px * p.fx + py * p.fy + pz * p.fz - p.f0;
        // Depth is held at 0.1 or more before dividing, so points behind the camera still give
        // finite screen coordinates; the visibility test below rejects them.
        const float inv = 1.0f / std::max(depth, 0.1f);
        const float sx = (px * p.rx + py * p.ry + pz * p.rz - p.r0) * inv + p.cx;
        const float sy = (px * p.dx + py * p.dy + pz * p.dz - p.d0) * inv + p.cy;
        const bool visible = depth > 0.1f && sx >= 0.0f && sx < static_cast<float>(p.width) &&
                             sy >= 0.0f && sy < static_cast<float>(p.height);
        index[k] =
            visible ? static_cast<std::int32_t>(sy) * p.width + static_cast<std::int32_t>(sx) : -1;
        // The weight falls by 0.4 per unit of depth: depth 1 gives 1.8, clamped to 1.5, and depth
        // 5 gives 0.2.
        weight[k] = std::clamp(2.2f - 0.4f * depth, 0.2f, 1.5f);
        weighted_hue[k] = weight[k] * static_cast<float>(hue[k]) * (1.0f / 65535.0f);
    }
}

ProjectFn project_points_kernel(bool allow_simd)
{
    // The processor is asked once, on the first call; later calls reuse the answer.
    static const bool has_avx2 = cpu_has_avx2();
    if (allow_simd && has_avx2 && project_points_avx2) return project_points_avx2;
    return &project_points_scalar;
}

}  // namespace fractals
