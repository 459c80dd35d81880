#pragma once

#include <cstdio>
#include <memory>

namespace fractals {

// A line for every frame the loop hands to its window, appended to the file
// named by RIVAROZ_FRAME_LOG, so that tests and benchmarks can wait for a
// picture, or count pictures, instead of comparing screenshots:
//
//   frame <ms since the loop started> scene <n> <w>x<h> of <W>x<H> samples <s> <state>
//
// where <state> is "moving" (the animation or a gesture goes on), "still"
// (paused or held, still being sharpened) or "finished" (the still picture
// is complete: nothing more is drawn until something changes). Without the
// variable nothing is written.
class FrameLog {
public:
    enum class State { kMoving, kStill, kFinished };

    // The log named by the environment, or none.
    static std::unique_ptr<FrameLog> from_environment();
    explicit FrameLog(std::FILE* file) : file_(file) {}
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    void frame(double ms, int scene, int width, int height, int target_width, int target_height,
               int samples, State state);

private:
    std::FILE* file_;
};

}  // namespace fractals
