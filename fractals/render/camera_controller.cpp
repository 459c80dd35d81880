#include "camera_controller.h"

#include <algorithm>
#include <cmath>

namespace fractals {

namespace {

constexpr float kMaxElevation = 1.5f;      // just short of straight up or down
constexpr float kShareOfClearance = 0.3f;  // of the way to the surface, per wheel notch
constexpr float kLeastClearance = 1e-4f;
constexpr float kLeastDistance = 1e-3f;  // from the eye to the target

}  // namespace

CameraController::CameraController(std::function<float(Vec3)> clearance)
    : clearance_(std::move(clearance))
{}

void CameraController::grab(const OrbitView& from)
{
    view_ = from;
}

bool CameraController::move_to(const OrbitView& next)
{
    const Vec3 from = view_.eye(), to = next.eye();
    // Within the clearance of where it stands, a straight move cannot cross a surface.
    const float room = clearance_(from);
    if (length(to - from) >= room || clearance_(to) < kLeastClearance) return false;
    view_ = next;
    return true;
}

void CameraController::orbit(float dx, float dy)
{
    OrbitView next = view_;
    next.azimuth += dx * kRadiansPerPixel;
    next.elevation =
        std::clamp(next.elevation + dy * kRadiansPerPixel, -kMaxElevation, kMaxElevation);
    move_to(next);
}

void CameraController::pan(float dx, float dy, float pixel_angle)
{
    const Vec3 forward = view_.forward();
    const Vec3 right = normalize(cross(forward, Vec3{0, 1, 0}));
    const Vec3 up = cross(right, forward);
    const float scale = pixel_angle * view_.distance;
    OrbitView next = view_;
    next.target = view_.target - right * (dx * scale) + up * (dy * scale);
    move_to(next);
}

void CameraController::zoom(float steps, Vec3 towards)
{
    // Notch by notch, so that no move is longer than the room it was measured in.
    for (float left = std::abs(steps); left > 1e-3f; left -= 1.0f) {
        const float notch = std::min(left, 1.0f);
        const float room = clearance_(view_.eye());
        // Closer: a share of the room. Away: as far as that share would have
        // come closer from there.
        const float keep = std::pow(1.0f - kShareOfClearance, notch);
        const float travel = steps > 0 ? room * (1.0f - keep) : -room * (1.0f / keep - 1.0f);
        const Vec3 new_eye = view_.eye() + towards * travel;
        // The camera keeps its direction; the target it circles comes nearer with it.
        const Vec3 forward = view_.forward();
        const float distance =
            std::max(kLeastDistance, view_.distance - travel * dot(towards, forward));
        OrbitView next = view_;
        next.target = new_eye + forward * distance;
        next.distance = distance;
        if (!move_to(next)) return;
    }
}

}  // namespace fractals
