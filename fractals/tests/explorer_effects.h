#pragma once

// Checks that what a window was seen doing after a gesture of the explorer
// table is that gesture's effect, and nothing else.
#include <gtest/gtest.h>

#include <string>

#include "explorer_judge.h"
#include "orbit_view.h"

namespace fractals::testing {

inline void expect_effect(ExplorerEffect effect, const ExplorerObserved& seen)
{
    for (const std::string& failure : effect_failures(effect, seen)) ADD_FAILURE() << failure;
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
