#include "frame_drop_policy.h"

namespace fractals {

void FrameDropPolicy::frame_started(Clock::time_point now, bool sharpening)
{
    started_ = now;
    drawing_ = true;
    sharpening_ = sharpening;
}

bool FrameDropPolicy::camera_moved(Clock::time_point now) const
{
    if (!drawing_ || dropped_last_) return false;
    return sharpening_ || now - started_ >= stale_after_;
}

void FrameDropPolicy::frame_ended(bool finished)
{
    drawing_ = false;
    dropped_last_ = !finished && !sharpening_;
}

}  // namespace fractals
