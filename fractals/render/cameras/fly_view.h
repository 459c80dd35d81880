#pragma once

#include "orbit_view.h"
#include "vec3.h"

namespace fractals {

// A camera flying over the island: where it is and where it looks, without
// roll. The island is drawn in upright columns, so looking up or down moves
// the horizon in the picture instead of tilting the columns.
struct FlyView {
    Vec3 eye;
    float heading = 0.0f;  // radians round the y axis, 0 looking along +x
    float pitch = 0.0f;    // radians above the horizontal

    Vec3 forward() const;  // unit
};

// The same camera as an orbit round a point straight ahead, the form in which
// the frame loop keeps a camera and a saved picture describes it.
OrbitView as_orbit_view(const FlyView& view);
FlyView as_fly_view(const OrbitView& view);

// Where a FlyView puts things in a frame: a point `depth` ahead (measured
// level, along `ahead`), `side` to the right and `rise` above the eye lands
// in column centre_x + focal * side / depth and row horizon - focal * rise / depth.
struct FlyProjection {
    Vec3 eye;
    Vec3 ahead;  // unit, level
    Vec3 right;  // unit, level
    float focal = 1.0f;
    float centre_x = 0.0f;
    float horizon = 0.0f;  // the row of the horizon

    // The ray through pixel (px, py), one unit of level depth long.
    Vec3 ray(float px, float py) const
    {
        return ahead + right * ((px - centre_x) / focal) + Vec3{0.0f, (horizon - py) / focal, 0.0f};
    }
};

FlyProjection fly_projection(const FlyView& view, int width, int height);

}  // namespace fractals
