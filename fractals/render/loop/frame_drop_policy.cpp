#include "frame_drop_policy.h"

#include <algorithm>

namespace fractals {

void FrameDropPolicy::frame_started(Clock::time_point now, bool sharpening)
{
    started_ = now;
    drawing_ = true;
    sharpening_ = sharpening;
}

bool FrameDropPolicy::camera_moved(Clock::time_point now, double done) const
{
    if (!drawing_ || dropped_last_) return false;
    if (sharpening_) return true;
    const Clock::duration spent = now - started_;
    if (spent < late_after_) return false;
    if (done <= 0.0) return true;
    const auto left = std::chrono::duration<double>(spent) * (1.0 - std::min(done, 1.0)) / done;
    return left > (recent_count_ > 0 ? typical_ : spent);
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
        typical_ = first[recent_count_ / 2];
        late_after_ = std::max(stale_after_, typical_ * 8 / 5);
    }
    drawing_ = false;
    dropped_last_ = !finished && !sharpening_;
}

}  // namespace fractals
