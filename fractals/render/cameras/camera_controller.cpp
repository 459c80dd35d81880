#include "camera_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace fractals {

namespace {

constexpr float kMaxElevation = 1.5f;      // just short of straight up or down
constexpr float kShareOfClearance = 0.3f;  // of the way to the surface, per wheel notch
constexpr float kLeastClearance = 1e-4f;
constexpr float kLeastDistance = 1e-3f;  // from the eye to the target
// Rays this far from the cursor's (a share of its length) look across the picture.
constexpr float kFlatSpan = 0.3f;
// Normals across the picture closer to parallel than this: nothing to see.
constexpr float kFlatCosine = 0.9f;  // about 25 degrees
constexpr float kWaver = 0.25f;      // of a move, by which a distance estimate may grow

}  // namespace

CameraController::CameraController(std::function<float(Vec3)> clearance)
    : CameraController(std::move(clearance), Reach{})
{}

CameraController::CameraController(std::function<float(Vec3)> clearance, Reach reach)
    : clearance_(std::move(clearance)), reach_(reach)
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

float CameraController::least_room(Vec3 eye, float pixel_angle) const
{
    float least = std::max(kLeastClearance, reach_.finest);
    if (pixel_angle > 0.0f) {
        // The step between floats near the eye; nearer the origin the
        // formulas still add numbers of about one.
        const float scale = std::max({1.0f, std::abs(eye.x), std::abs(eye.y), std::abs(eye.z)});
        const float ulp = scale * std::numeric_limits<float>::epsilon();
        least = std::max(least, kLeastPixelInUlps * ulp / pixel_angle);
    }
    return least;
}

bool CameraController::meets_surface(Vec3 from, Vec3 towards, float pixel_angle) const
{
    const float reach = std::min(length(from - reach_.middle) + 4.0f * reach_.farthest, 1e4f);
    // As the picture has it: a ray passing within a pixel of a surface shows it.
    const float footprint = std::max(pixel_angle, 1e-3f) * 1.5f;
    float t = 0.0f;
    for (int i = 0; i < 300; ++i) {
        const float d = clearance_(from + towards * t);
        if (d < std::max(kLeastClearance, t * footprint)) return true;
        t += d;
        if (t > reach) return false;
    }
    return true;  // still creeping along a surface
}

bool CameraController::flat_ahead(Vec3 from, Vec3 towards) const
{
    if (!reach_.subject) return false;
    const auto& de = reach_.subject;
    // Where a ray from the eye meets the fractal, if it does nearby.
    const auto trace = [&](Vec3 direction, float reach) -> std::optional<float> {
        float t = 0.0f;
        for (int i = 0; i < 200 && t < reach; ++i) {
            const float d = de(from + direction * t);
            if (d < t * 1e-3f) return t;
            t += d;
        }
        return std::nullopt;
    };
    const auto normal_at = [&](Vec3 p, float h) {
        const float d = de(p);
        return normalize(
            Vec3{de(p + Vec3{h, 0, 0}) - d, de(p + Vec3{0, h, 0}) - d, de(p + Vec3{0, 0, h}) - d});
    };
    const std::optional<float> t = trace(towards, 1e4f);
    if (!t) return false;
    const Vec3 n = normal_at(from + towards * *t, *t * 1e-3f);
    // Rays across the picture round the cursor, which spans about the
    // distance: any edge or turn of the surface there is something to see.
    const Vec3 u =
        normalize(cross(towards, std::abs(towards.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}));
    const Vec3 v = cross(towards, u);
    const Vec3 a = (u + v) * 0.7071f, b = (u - v) * 0.7071f;
    for (const Vec3 offset : {u, u * -1.0f, v, v * -1.0f, a, a * -1.0f, b, b * -1.0f}) {
        const Vec3 direction = normalize(towards + offset * kFlatSpan);
        const std::optional<float> there = trace(direction, *t * 4.0f);
        if (!there || dot(normal_at(from + direction * *there, *there * 1e-3f), n) < kFlatCosine)
            return false;
    }
    return true;
}

bool CameraController::zoom(float steps, Vec3 towards, float pixel_angle)
{
    // Towards nothing, coming closer would only carry the eye past everything.
    if (steps > 0 && !meets_surface(view_.eye(), towards, pixel_angle)) return false;
    // Notch by notch, so that no move is longer than the room it was measured in.
    for (float left = std::abs(steps); left > 1e-3f; left -= 1.0f) {
        const float notch = std::min(left, 1.0f);
        const Vec3 eye = view_.eye();
        const float room = clearance_(eye);
        // Closer: a share of the room. Away: as far as that share would have
        // come closer from there.
        const float keep = std::pow(1.0f - kShareOfClearance, notch);
        float travel = 0.0f;
        if (steps > 0) {
            // A whole share or nothing, so that notches back retrace it exactly.
            travel = room * (1.0f - keep);
            if (room - travel < least_room(eye, pixel_angle)) return true;
        } else {
            // Out to the far bound at most: the sphere of `farthest` round the middle.
            const Vec3 o = eye - reach_.middle;
            const float b = -dot(o, towards);
            const float disc = b * b - dot(o, o) + reach_.farthest * reach_.farthest;
            const float room_out = disc > 0.0f ? -b + std::sqrt(disc) : 0.0f;
            // Back to where a notch closer would have come here from, so that
            // the same notches out retrace the way in: found by a few rounds
            // of a contraction, as each round moves a share of the change.
            float back = room * (1.0f / keep - 1.0f);
            for (int round = 0; round < 12; ++round)
                back = clearance_(eye - towards * back) * (1.0f - keep);
            travel = -std::min(back, std::max(room_out, 0.0f));
            if (travel > -1e-6f * room) return false;
        }
        const Vec3 new_eye = eye + towards * travel;
        // Nearer, the picture would show one smooth surface: as far as it goes.
        if (steps > 0 && flat_ahead(new_eye, towards)) return true;
        // Past the fractal's nearest point along the ray, the eye would only
        // leave it behind (through a gap, down to the floor).
        // An estimate wavers a little along a ray that does come nearer.
        if (steps > 0 && reach_.subject &&
            reach_.subject(new_eye) > reach_.subject(eye) + kWaver * travel)
            return false;
        // The camera keeps its direction; the target it circles comes nearer with it.
        const Vec3 forward = view_.forward();
        const float distance =
            std::max(kLeastDistance, view_.distance - travel * dot(towards, forward));
        OrbitView next = view_;
        next.target = new_eye + forward * distance;
        next.distance = distance;
        if (!move_to(next)) return false;
    }
    return false;
}

}  // namespace fractals
