#include "orbit_view.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "catalog.h"
#include "point_cloud.h"

namespace fractals {

namespace {

// The wheel takes the eye back no further than this many times its start's
// distance from the middle, where the whole fractal is still well in view.
constexpr float kFarthestShare = 1.6f;
// The cloud's wings lie round a ball of this radius, which the eye stays
// out of, and no nearer than this.
constexpr float kCloudCore = 0.6f;
constexpr float kCloudFinest = 0.02f;
// Dust thins out with distance faster than a solid shrinks.
constexpr float kCloudFarthestShare = 1.25f;

}  // namespace

Vec3 OrbitView::eye() const
{
    const Vec3 offset{std::cos(azimuth) * std::cos(elevation), std::sin(elevation),
                      std::sin(azimuth) * std::cos(elevation)};
    return target + offset * distance;
}

Vec3 OrbitView::forward() const
{
    return normalize(target - eye());
}

OrbitView OrbitPath::at(double seconds) const
{
    OrbitView view = start;
    view.azimuth += static_cast<float>(seconds) * speed;
    return view;
}

std::optional<ExplorableScene> explorable_scene(Scene scene)
{
    if (auto marched = marched_scene(scene)) {
        const OrbitPath path{path_view(*marched, 0.0), marched->orbit_speed,
                             marched->field_of_view};
        const Vec3 middle = marched->march.bound_center;
        const float farthest = kFarthestShare * length(path.start.eye() - middle);
        const float finest_detail = marched->finest_detail;
        const FormulaParams formula = finest(marched->march.formula);
        return ExplorableScene{path,
                               [surfaces = std::move(*marched)](Vec3 point) { return clearance(surfaces, point); },
                               middle,
                               farthest,
                               finest_detail,
                               [formula](Vec3 point) { return estimate_distance(formula, point); }};
    }
    if (renderer_of(scene) == SceneRenderer::kPointCloud) {
        const OrbitPath path = cloud_orbit();
        // The dust is flown up to, not into: from inside its wings there is
        // little to see, and from close to a grain of it nothing but blocks.
        const Vec3 centre = path.start.target;
        return ExplorableScene{
            path,         [centre](Vec3 point) { return length(point - centre) - kCloudCore; },
            centre,       kCloudFarthestShare * path.start.distance,
            kCloudFinest, nullptr};
    }
    return std::nullopt;
}

std::optional<RayScene> marched_scene(Scene scene)
{
    if (renderer_of(scene) != SceneRenderer::kMarched) return std::nullopt;
    return ray_scene(scene);
}

OrbitView path_view(const RayScene& scene, double seconds)
{
    return {scene.target, scene.distance,
            scene.azimuth + static_cast<float>(seconds) * scene.orbit_speed, scene.elevation};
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
    float nearest = estimate_distance(finest(scene.march.formula), point);
    if (scene.march.has_floor) nearest = std::min(nearest, point.y - scene.march.floor_y);
    return nearest;
}

}  // namespace fractals
