#pragma once

#include "catalog.h"
#include "look.h"
#include "march.h"

namespace fractals {

// A fractal found by distance-estimated ray marching, with its camera path.
struct RayScene {
    MarchSettings march;  // camera filled in per frame
    Look look;
    Vec3 target;
    float distance = 3.0f;
    float elevation = 0.3f;      // radians above the horizon
    float azimuth = 0.0f;        // at time zero
    float orbit_speed = 0.12f;   // radians per second
    float field_of_view = 0.8f;  // vertical, radians
    // How far the fractal is from the path's camera: nearer than that, the
    // marcher looks for finer detail.
    float usual_clearance = 1.0f;
    // The smallest detail the fractal has: closer than this, a close-up
    // shows one smooth surface (0: detail at every scale).
    float finest_detail = 0.0f;
};

// Throws std::out_of_range for a scene that is not ray-marched.
RayScene ray_scene(Scene scene);

// The scene the formula's distance estimator describes (its scene()), with
// the formula set; throws std::out_of_range for a formula with none.
RayScene estimator_scene(Formula formula);

// The formula with as many iterations as any close-up takes: its estimate is
// the truest near the surface, where fewer iterations take the outside for
// the inside.
FormulaParams finest(const FormulaParams& formula);

// The scene's settings with the camera where it is `seconds` into the orbit,
// with more iterations and steps, and shorter occlusion and shadow steps, the
// nearer the camera is to the fractal than its path goes.
MarchSettings settings_at(const RayScene& scene, double seconds, int width, int height);

}  // namespace fractals
