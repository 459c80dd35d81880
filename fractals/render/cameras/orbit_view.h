#pragma once

#include <functional>
#include <optional>

#include "ray_scenes.h"
#include "vec3.h"

namespace fractals {

// A camera circling `target`: the form every marched scene's path takes.
struct OrbitView {
    Vec3 target;
    float distance = 3.0f;
    float azimuth = 0.0f;    // radians round the y axis
    float elevation = 0.0f;  // radians above the horizon

    Vec3 eye() const;
    Vec3 forward() const;  // unit, from the eye to the target
};

// A camera path that circles at a steady speed.
struct OrbitPath {
    OrbitView start;             // at time zero
    float speed = 0.0f;          // radians a second round the y axis
    float field_of_view = 0.8f;  // vertical, radians

    OrbitView at(double seconds) const;
};

// A scene the user may move the camera in: its path, and how far a point is
// at least from anything the camera must not enter.
struct ExplorableScene {
    OrbitPath path;
    std::function<float(Vec3)> clearance;
    Vec3 middle;                         // of what the camera looks at,
    float farthest = 0.0f;               // and how far from it the wheel may take the eye
    float finest = 0.0f;                 // nearest the wheel may bring the eye to a surface
    std::function<float(Vec3)> subject;  // how far a point is from the fractal alone
};

// The marched fractals and the point cloud; nothing for the island.
std::optional<ExplorableScene> explorable_scene(Scene scene);

// The scene to march for `scene`, or nothing for the point cloud and the island.
std::optional<RayScene> marched_scene(Scene scene);

// Where the scene's own path has its camera `seconds` into the animation.
OrbitView path_view(const RayScene& scene, double seconds);

// The scene with the camera moved by the user to `view`, seen at `seconds`;
// from there the orbit goes on at the scene's own speed as time passes.
RayScene with_view(RayScene scene, const OrbitView& view, double seconds);

// How far `point` is at least from anything the scene's rays can hit: the
// fractal (its distance estimate) and the floor.
float clearance(const RayScene& scene, Vec3 point);

}  // namespace fractals
