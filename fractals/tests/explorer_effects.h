#pragma once

// Checks that what a window was seen doing after a gesture of the explorer
// table is that gesture's effect, and nothing else.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "explorer_cases.h"
#include "orbit_view.h"

namespace fractals::testing {

struct ExplorerObserved {
    std::string title;
    int scene = 0;
    bool closed = false;
    bool full_screen = false;
    bool menu_shown = false;
    bool paused = false;
    bool camera_held = false;
    OrbitView before, after;  // the camera before and after the gesture
};

inline void expect_effect(ExplorerEffect effect, const ExplorerObserved& seen)
{
    EXPECT_EQ(seen.title == "Fractal Nubrel", effect == ExplorerEffect::kNextFractal);
    EXPECT_EQ(seen.scene, effect == ExplorerEffect::kNextFractal ? 6 : 5);
    EXPECT_EQ(seen.closed, effect == ExplorerEffect::kCloses);
    EXPECT_EQ(seen.full_screen, effect == ExplorerEffect::kFullScreen);
    EXPECT_EQ(seen.paused, effect == ExplorerEffect::kPauses);
    const bool camera = effect == ExplorerEffect::kOrbits || effect == ExplorerEffect::kPans ||
                        effect == ExplorerEffect::kZooms;
    EXPECT_EQ(seen.camera_held, camera);
    if (effect == ExplorerEffect::kMenuOpens || effect == ExplorerEffect::kNothing) {
        EXPECT_EQ(seen.menu_shown, effect == ExplorerEffect::kMenuOpens);
    }
    // Where the camera was taken from the animation is known to a few
    // milliseconds of its path: far less than a gesture moves it.
    constexpr float kNear = 1e-3f;
    const float target_moved = std::abs(seen.after.target.x - seen.before.target.x) +
                               std::abs(seen.after.target.y - seen.before.target.y) +
                               std::abs(seen.after.target.z - seen.before.target.z);
    const float turned = std::abs(seen.after.azimuth - seen.before.azimuth);
    if (effect == ExplorerEffect::kOrbits) {
        EXPECT_GT(turned, kNear);
        EXPECT_LT(target_moved, kNear);
    }
    if (effect == ExplorerEffect::kPans) {
        EXPECT_LT(turned, kNear);
        EXPECT_GT(target_moved, kNear);
    }
    if (effect == ExplorerEffect::kZooms) {
        EXPECT_LT(seen.after.distance, seen.before.distance);
    }
}

// The user's camera, or the animation's where there is none.
inline OrbitView camera_of(FrameLoop& loop)
{
    const FrameLoop::Moment moment = loop.moment();
    if (moment.view) return *moment.view;
    return path_view(*marched_scene(scene_at(moment.scene)), moment.seconds);
}

// The animation's camera at the moment the loop shows: where a held camera
// was taken from, its clock stopped since.
inline OrbitView animation_camera_of(FrameLoop& loop)
{
    const FrameLoop::Moment moment = loop.moment();
    return path_view(*marched_scene(scene_at(moment.scene)), moment.seconds);
}

}  // namespace fractals::testing
