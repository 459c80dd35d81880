#pragma once

#include <cstdio>
#include <memory>
#include <optional>

#include "log_file.h"
#include "orbit_view.h"

namespace fractals {

// A line for every frame the loop hands to its window, appended to the file
// named by RIVAROZ_FRAME_LOG, so that tests and benchmarks can wait for a
// picture, or count pictures, instead of comparing screenshots:
//
//   frame <ms since the loop started> scene <n> <w>x<h> of <W>x<H> samples <s>
//         at <seconds into the animation> [view <azimuth> <elevation> <distance>
//         <target x> <target y> <target z>] <state>
//
// where <state> is "moving" (the animation or a gesture goes on), "still"
// (paused or held, still being sharpened) or "finished" (the still picture
// is complete: nothing more is drawn until something changes). The view is
// the user's camera, where there is one; the animation's clock stands still
// while the camera is held, so the animation's camera at those seconds is
// where the held one was taken from. Numbers are written in the C locale.
// Without the variable nothing is written.
class FrameLog {
public:
    enum class State { kMoving, kStill, kFinished };

    // The log named by the environment, or none.
    static std::unique_ptr<FrameLog> from_environment();
    explicit FrameLog(std::FILE* file) : file_(file) {}

    void frame(double ms, int scene, int width, int height, int target_width, int target_height,
               int samples, double seconds, const std::optional<OrbitView>& view, State state);

private:
    LogFile file_;
};

}  // namespace fractals
