#include "orbit_view.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fractals {

Vec3 OrbitView::eye() const
{
    const Vec3 offset{std::cos(azimuth) * std::cos(elevation), std::sin(elevation),
                      std::sin(azimuth) * std::cos(elevation)};
    return target + offset * distance;
}

Vec3 OrbitView::forward() const { return normalize(target - eye()); }

std::optional<RayScene> marched_scene(int scene)
{
    try {
        return ray_scene(scene);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

OrbitView path_view(const RayScene& scene, double seconds)
{
    return {scene.target, scene.distance, scene.azimuth + static_cast<float>(seconds) * scene.orbit_speed,
            scene.elevation};
}

RayScene with_view(RayScene scene, const OrbitView& view, double seconds)
{
    scene.target = view.target;
    scene.distance = view.distance;
    scene.elevation = view.elevation;
    scene.azimuth = view.azimuth - static_cast<float>(seconds) * scene.orbit_speed;
    return scene;
}

float clearance(const RayScene& scene, Vec3 point)
{
    float nearest = estimate_distance(scene.march.formula, point);
    if (scene.march.has_floor) nearest = std::min(nearest, point.y - scene.march.floor_y);
    return nearest;
}

}  // namespace fractals
