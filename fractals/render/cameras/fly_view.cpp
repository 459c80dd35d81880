#include "fly_view.h"

#include <cmath>

namespace fractals {

namespace {

constexpr float kPi = 3.14159265f;
// How far ahead the orbit form's target lies; any distance names the same camera.
constexpr float kLookDistance = 100.0f;
// The vertical field of view: the frame's height spans 1 / 0.9 units at depth one.
constexpr float kFocalPerHeight = 0.9f;

}  // namespace

Vec3 FlyView::forward() const
{
    return {std::cos(heading) * std::cos(pitch), std::sin(pitch),
            std::sin(heading) * std::cos(pitch)};
}

OrbitView as_orbit_view(const FlyView& view)
{
    // An orbit's eye lies at azimuth and elevation as seen from its target,
    // that is opposite to where the eye looks.
    return {view.eye + view.forward() * kLookDistance, kLookDistance, view.heading + kPi,
            -view.pitch};
}

FlyView as_fly_view(const OrbitView& view)
{
    return {view.eye(), view.azimuth - kPi, -view.elevation};
}

FlyProjection fly_projection(const FlyView& view, int width, int height)
{
    FlyProjection projection;
    projection.eye = view.eye;
    projection.ahead = {std::cos(view.heading), 0.0f, std::sin(view.heading)};
    projection.right = {-projection.ahead.z, 0.0f, projection.ahead.x};
    projection.focal = static_cast<float>(height) * kFocalPerHeight;
    projection.centre_x = static_cast<float>(width) * 0.5f;
    projection.horizon =
        static_cast<float>(height) * 0.5f + std::tan(view.pitch) * projection.focal;
    return projection;
}

}  // namespace fractals
