#pragma once

#include <memory>

#include "orbit_view.h"

namespace fractals {

class Renderer;

// The camera of a scene the user can move with the mouse: the animation's
// own path, the gestures, and how the animation carries on a camera the user
// let go. Gestures are in device pixels of a frame of `width` x `height`.
// Views are kept as orbits whatever the scene, so that a frame loop, a
// renderer and a saved picture all take the same form.
class SceneCamera {
public:
    virtual ~SceneCamera() = default;

    // Where the animation's own path has the camera.
    virtual OrbitView path_at(double seconds) const = 0;
    // The camera the user left at `left`, `elapsed` seconds of animation later.
    virtual OrbitView carried_on(const OrbitView& left, double elapsed) const = 0;

    // Takes the camera at `from`; the gestures move it from there.
    virtual void grab(const OrbitView& from) = 0;
    virtual OrbitView view() const = 0;
    // A drag with the left button: orbit round the fractal, or look round.
    virtual void turn(float dx, float dy, int width, int height) = 0;
    // A drag with the right button or with Shift.
    virtual void pan(float dx, float dy, int width, int height) = 0;
    // `steps` wheel notches towards the point under pixel (x, y). Returns true
    // when the camera stopped at the nearest it may come.
    virtual bool zoom(float steps, float x, float y, int width, int height) = 0;
    // How far `point` is at least from what the camera must not enter.
    virtual float clearance(Vec3 point) const = 0;
};

// The camera of `scene`: an orbit for the marched fractals and the point
// cloud, a flight over the island (whose ground `renderer` holds).
std::unique_ptr<SceneCamera> scene_camera(Scene scene, const Renderer& renderer);

}  // namespace fractals
