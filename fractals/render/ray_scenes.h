#pragma once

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
};

RayScene ray_scene(int scene);

// The scene's settings with the camera where it is `seconds` into the orbit.
MarchSettings settings_at(const RayScene& scene, double seconds, int width, int height);

}  // namespace fractals
