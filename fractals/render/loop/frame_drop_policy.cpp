#include "frame_drop_policy.h"

#include <algorithm>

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
    return sharpening_ || now - started_ >= late_after_;
}

void FrameDropPolicy::frame_ended(bool finished, Clock::time_point now)
{
    if (finished && !sharpening_) {
        std::rotate(recent_.begin(), recent_.begin() + 1, recent_.end());
        recent_.back() = now - started_;
        recent_count_ = std::min(recent_count_ + 1, static_cast<int>(recent_.size()));
        auto sorted = recent_;
        const auto first = sorted.end() - recent_count_;
        std::nth_element(first, first + recent_count_ / 2, sorted.end());
        late_after_ = std::max(stale_after_, first[recent_count_ / 2] * 8 / 5);
    }
    drawing_ = false;
    dropped_last_ = !finished && !sharpening_;
}

}  // namespace fractals
