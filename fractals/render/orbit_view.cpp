/*
 * Places an orbiting camera and gives each explorable scene a path and a distance function. The
 * eye sits on a sphere around the target, set by azimuth and elevation, and a path turns the
 * azimuth at a steady speed. path_view and with_view convert between a ray scene's view at a given
 * time and an OrbitView.
 */
#include "orbit_view.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "catalog.h"
#include "point_cloud.h"

namespace fractals {

Vec3 OrbitView::eye() const
{
    // Elevation 0 puts the eye level with the target; azimuth 0 puts it along +x from the target,
    // and pi/2 along +z.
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

std::optional<ExplorableScene> explorable_scene(int scene)
{
    if (auto marched = marched_scene(scene)) {
        const OrbitPath path{path_view(*marched, 0.0), marched->orbit_speed,
                             marched->field_of_view};
        // The scene is moved into the lambda, so the distance function carries its own copy.
        return ExplorableScene{path, [surfaces = std::move(*marched)](Vec3 point) {
                                   return clearance(surfaces, point);
                               }};
    }
    if (scene == scene_number(Scene::kAttractor)) {
        const OrbitPath path = cloud_orbit();
        // Dust the camera may fly through, slowing down towards its middle.
        return ExplorableScene{path, [centre = path.start.target](Vec3 point) {
                                   // Distance to a small ball at the orbit's centre.
                                   return length(point - centre) - 0.05f;
                               }};
    }
    return std::nullopt;
}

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
    return {scene.target, scene.distance,
            scene.azimuth + static_cast<float>(seconds) * scene.orbit_speed, scene.elevation};
}

RayScene with_view(RayScene scene, const OrbitView& view, double seconds)
{
    scene.target = view.target;
    scene.distance = view.distance;
    scene.elevation = view.elevation;
    // Taking off the turn for `seconds` makes path_view(result, seconds) give `view` back.
    scene.azimuth = view.azimuth - static_cast<float>(seconds) * scene.orbit_speed;
    return scene;
}

float clearance(const RayScene& scene, Vec3 point)
{
    float nearest = estimate_distance(scene.march.formula, point);
    // A floor adds the point's height above it as a second bound, and the nearer of the two wins.
    if (scene.march.has_floor) nearest = std::min(nearest, point.y - scene.march.floor_y);
    return nearest;
}

}  // namespace fractals
