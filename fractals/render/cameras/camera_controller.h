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
    // A pixel at the surface spans at least this many steps of a float
    // coordinate there: closer than that, the surface is rounding noise.
    static constexpr float kLeastPixelInUlps = 8.0f;

    // Where the wheel may take the eye: no closer to a surface than `finest`,
    // nor further than `farthest` from `middle`; closer only while it comes
    // nearer to `subject` (how far a point is from the fractal itself, not
    // its floor), when given.
    struct Reach {
        Vec3 middle;
        float farthest = 1e30f;
        float finest = 0.0f;
        std::function<float(Vec3)> subject;
    };

    explicit CameraController(std::function<float(Vec3)> clearance);
    CameraController(std::function<float(Vec3)> clearance, Reach reach);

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
    // to the nearest surface, so moves slow down near it; a ray that meets
    // nothing does not move the eye closer. Returns true when a notch was
    // refused because a pixel of `pixel_angle` radians would span less than
    // the numbers can tell apart, or the picture would show no finer detail.
    bool zoom(float steps, Vec3 towards, float pixel_angle = 0.0f);

    // How near the eye at `eye` may come to a surface, for pixels of `pixel_angle`.
    float least_room(Vec3 eye, float pixel_angle) const;

private:
    // Accepts `next` when the eye gets there without meeting a surface.
    bool move_to(const OrbitView& next);
    // Whether the ray from `from` along `towards` meets a surface within reach.
    bool meets_surface(Vec3 from, Vec3 towards, float pixel_angle) const;
    // Whether the fractal where the ray from `from` along `towards` meets it
    // is one smooth surface across the picture.
    bool flat_ahead(Vec3 from, Vec3 towards) const;

    std::function<float(Vec3)> clearance_;
    Reach reach_;
    OrbitView view_;
};

}  // namespace fractals
