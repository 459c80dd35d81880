#pragma once

#include "vec3.h"

namespace fractals {

// A pinhole camera. The ray through pixel (px, py) has the direction
// forward + (px - cx) * right + (py - cy) * down, with right and down already
// scaled to one pixel, so its length grows towards the corners.
struct Camera {
    Vec3 eye;
    Vec3 forward;  // unit
    Vec3 right;    // one pixel step to the right
    Vec3 down;     // one pixel step down
    float center_x = 0, center_y = 0;
    float pixel_angle = 0;  // angle one pixel spans at the centre, radians

    Vec3 ray_direction(float px, float py) const
    {
        return forward + right * (px - center_x) + down * (py - center_y);
    }
};

// Looks from `eye` at `target` with y up; `vertical_fov` in radians spans the
// frame height.
Camera look_at(Vec3 eye, Vec3 target, float vertical_fov, int width, int height);

// A camera circling `target` at `distance`, `elevation` radians above the
// horizontal plane, `azimuth` radians round the y axis.
Camera orbit(Vec3 target, float distance, float azimuth, float elevation, float vertical_fov,
             int width, int height);

}  // namespace fractals
