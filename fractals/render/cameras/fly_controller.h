#pragma once

#include <optional>

#include "fly_view.h"
#include "landscape.h"

namespace fractals {

// Turns mouse gestures into a flight over the island: dragging looks round or
// slides the camera, the wheel flies towards the point under the cursor. No
// gesture takes the camera into the ground or away from the island.
class FlyController {
public:
    static constexpr float kMargin = 4.0f;        // least height above the ground
    static constexpr float kLowestPitch = -1.0f;  // radians: looking well down,
    static constexpr float kHighestPitch = 0.5f;  // and a little up

    explicit FlyController(const Landscape& land) : land_(land) {}

    // Takes the camera at `from`, lifted out of the ground if need be.
    void grab(const FlyView& from);
    const FlyView& view() const { return view_; }

    // A drag of (dx, dy) pixels: looks round, the picture following the mouse.
    void look(float dx, float dy, const FlyProjection& projection);
    // A drag of (dx, dy) pixels: slides the camera sideways and up or down,
    // the ground in the middle of the picture following the mouse.
    void slide(float dx, float dy, const FlyProjection& projection);
    // `steps` wheel notches (positive: forwards) along `towards`, the unit
    // direction of the ray under the cursor. Each notch goes part of the way
    // to the ground that ray meets, so flights slow down near it, and stop
    // the margin short of it; a notch that would have to climb over the
    // ground ahead is refused rather than carried over it. Returns true when
    // a notch forwards was refused.
    bool fly(float steps, Vec3 towards);

private:
    const Landscape& land_;
    FlyView view_;
};

// `view` moved to where the camera may fly: over the island, at least
// FlyController::kMargin above the ground under it and round it, below a
// ceiling, looking no steeper than the pitch limits.
FlyView within_flight(const Landscape& land, FlyView view);

// How high `point` is above the ground or the sea under it and round it.
float flight_clearance(const Landscape& land, Vec3 point);

// How far along `direction` (unit) from `eye` the ground or the sea is, if
// within `reach`.
std::optional<float> distance_to_ground(const Landscape& land, Vec3 eye, Vec3 direction,
                                        float reach);

// A camera the user left at `left`, `elapsed` seconds later: the animation
// carries it round the middle of the island as its own camera goes, keeping
// it above the ground.
FlyView carried_on(const Landscape& land, const FlyView& left, double elapsed);

}  // namespace fractals
