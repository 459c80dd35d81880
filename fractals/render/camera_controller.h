#pragma once

#include <functional>

#include "orbit_view.h"

namespace fractals {

// Turns mouse gestures into an orbit view: dragging orbits round the target
// or pans it, the wheel moves towards the point under the cursor. Never lets
// the eye reach a surface: `clearance` tells how far a point is at least from
// any surface, and no move is longer than that.
class CameraController {
public:
    static constexpr float kRadiansPerPixel = 0.008f;

    explicit CameraController(std::function<float(Vec3)> clearance);

    // Takes the camera at `from`; the gestures move it from there.
    void grab(const OrbitView& from);
    const OrbitView& view() const { return view_; }

    // A drag of (dx, dy) pixels: round the target, the picture following the mouse.
    void orbit(float dx, float dy);
    // A drag of (dx, dy) pixels that moves the target across the picture;
    // `pixel_angle` is the angle one pixel spans.
    void pan(float dx, float dy, float pixel_angle);
    // `steps` wheel notches (positive: closer) towards `towards`, the unit
    // direction of the ray under the cursor. Each notch goes part of the way
    // to the nearest surface, so moves slow down near it.
    void zoom(float steps, Vec3 towards);

private:
    // Accepts `next` when the eye gets there without meeting a surface.
    bool move_to(const OrbitView& next);

    std::function<float(Vec3)> clearance_;
    OrbitView view_;
};

}  // namespace fractals
