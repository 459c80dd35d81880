#include "fly_controller.h"

#include <algorithm>
#include <cmath>

namespace fractals {

namespace {

constexpr float kShareOfRoom = 0.3f;  // of the way to the ground, per wheel notch
// Where the cursor's ray meets nothing (the sky), a notch goes this share of
// the island's size.
constexpr float kOpenSkyShare = 0.1f;
// The wheel takes the camera back no further from the ground under the
// cursor than this share of the island's size.
constexpr float kFarthestShare = 0.75f;

float surface_at(const Landscape& land, float x, float z)
{
    return std::max(land.height_at(x, z), land.sea_level);
}

// The highest ground under the camera and round it, so that the nearest
// ground in the picture is never closer than the margin either.
float ground_under(const Landscape& land, float x, float z)
{
    constexpr float kRing = 2.0f;
    float ground = surface_at(land, x, z);
    for (int k = 0; k < 8; ++k) {
        const float angle = static_cast<float>(k) * 0.785398f;
        ground = std::max(
            ground, surface_at(land, x + kRing * std::cos(angle), z + kRing * std::sin(angle)));
    }
    return ground;
}

Vec3 island_middle(const Landscape& land)
{
    // Where the animation's camera circles.
    const float half = static_cast<float>(land.size) * 0.5f;
    return {half, land.sea_level, half};
}

}  // namespace

FlyView within_flight(const Landscape& land, FlyView view)
{
    // A disc over the grid: turning round its middle never leaves it.
    const Vec3 middle = island_middle(land);
    const float radius = static_cast<float>(land.size) * 0.5f - 3.0f;
    const float dx = view.eye.x - middle.x, dz = view.eye.z - middle.z;
    const float off = std::sqrt(dx * dx + dz * dz);
    if (off > radius) {
        view.eye.x = middle.x + dx * (radius / off);
        view.eye.z = middle.z + dz * (radius / off);
    }
    const float lowest = ground_under(land, view.eye.x, view.eye.z) + FlyController::kMargin;
    const float ceiling = std::max(land.sea_level + static_cast<float>(land.size) * 0.6f, lowest);
    view.eye.y = std::clamp(view.eye.y, lowest, ceiling);
    view.pitch = std::clamp(view.pitch, FlyController::kLowestPitch, FlyController::kHighestPitch);
    return view;
}

float flight_clearance(const Landscape& land, Vec3 point)
{
    return point.y - ground_under(land, point.x, point.z);
}

std::optional<float> distance_to_ground(const Landscape& land, Vec3 eye, Vec3 direction,
                                        float reach)
{
    float before = 0.0f;
    for (float t = 0.25f; t < reach; t += 0.25f + t * 0.004f) {
        const Vec3 p = eye + direction * t;
        if (p.y > surface_at(land, p.x, p.z)) {
            before = t;
            continue;
        }
        // Between the last point above and this one below: halve the gap.
        float after = t;
        for (int i = 0; i < 12; ++i) {
            const float mid = 0.5f * (before + after);
            const Vec3 q = eye + direction * mid;
            (q.y > surface_at(land, q.x, q.z) ? before : after) = mid;
        }
        return before;
    }
    return std::nullopt;
}

void FlyController::grab(const FlyView& from)
{
    view_ = within_flight(land_, from);
}

void FlyController::look(float dx, float dy, const FlyProjection& projection)
{
    // The point in the middle of the picture moves with the mouse: a drag to
    // the right turns the view left, a drag down moves the horizon down.
    view_.heading -= std::atan(dx / projection.focal);
    view_.pitch = std::atan(std::tan(view_.pitch) + dy / projection.focal);
    view_ = within_flight(land_, view_);
}

void FlyController::slide(float dx, float dy, const FlyProjection& projection)
{
    const Vec3 ahead = view_.forward();
    // Level depth of the ground in the middle of the picture, or of a far
    // point when the middle shows the sky.
    const float reach = static_cast<float>(land_.size) * 1.5f;
    const float along = distance_to_ground(land_, view_.eye, ahead, reach).value_or(reach * 0.5f);
    const float depth = std::max(along * std::cos(view_.pitch), 1.0f);
    const float per_pixel = depth / projection.focal;
    view_.eye = view_.eye - projection.right * (dx * per_pixel) + Vec3{0.0f, dy * per_pixel, 0.0f};
    view_ = within_flight(land_, view_);
}

bool FlyController::fly(float steps, Vec3 towards)
{
    const float reach = static_cast<float>(land_.size) * 1.5f;
    const float open_sky = static_cast<float>(land_.size) * kOpenSkyShare / kShareOfRoom;
    const float farthest = static_cast<float>(land_.size) * kFarthestShare;
    // Notch by notch, each measuring the room left.
    for (float left = std::abs(steps); left > 1e-3f; left -= 1.0f) {
        const float notch = std::min(left, 1.0f);
        const std::optional<float> ground = distance_to_ground(land_, view_.eye, towards, reach);
        const float room = ground ? *ground : open_sky;
        // Forwards: a share of the room, stopping the margin short of the
        // ground. Backwards: as far as that share would have come forwards
        // from there.
        const float keep = std::pow(1.0f - kShareOfRoom, notch);
        const float travel = steps > 0
                                 ? std::min(room * (1.0f - keep), std::max(room - kMargin, 0.0f))
                                 : -room * (1.0f / keep - 1.0f);
        FlyView next = view_;
        next.eye = view_.eye + towards * travel;
        const FlyView allowed = within_flight(land_, next);
        // Lifted over the slope ahead, the camera would sail over the peak.
        if (steps > 0 && (travel < 1e-3f || allowed.eye.y > next.eye.y + 1e-3f)) return true;
        // Backwards, it stays on the way it came, and the ground it looked
        // at stays near enough to be seen.
        if (steps < 0 && (length(allowed.eye - next.eye) > 1e-3f || room - travel > farthest))
            return false;
        view_ = allowed;
    }
    return false;
}

FlyView carried_on(const Landscape& land, const FlyView& left, double elapsed)
{
    const float turn = static_cast<float>(elapsed) * kIslandTurnRate;
    const Vec3 middle = island_middle(land);
    const float dx = left.eye.x - middle.x, dz = left.eye.z - middle.z;
    const float c = std::cos(turn), s = std::sin(turn);
    FlyView view = left;
    view.eye.x = middle.x + dx * c - dz * s;
    view.eye.z = middle.z + dx * s + dz * c;
    view.heading += turn;
    return within_flight(land, view);
}

}  // namespace fractals
