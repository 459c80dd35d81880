#include "frame_drop_policy.h"

#include <algorithm>

namespace fractals {

void FrameDropPolicy::frame_started(Clock::time_point now, bool sharpening)
{
    started_ = now;
    drawing_ = true;
    sharpening_ = sharpening;
    pixels_ = 0;
}

void FrameDropPolicy::frame_sized(std::int64_t pixels)
{
    pixels_ = pixels;
}

namespace {

// A late frame is dropped only when a new one would be shown clearly sooner
// than its rest: both are foretold, and a frame held up by the machine
// foretells its rest from a pace the stall has slowed, so that near its end
// it would be dropped just before it was done, for a new frame the machine
// may slow as well.
constexpr double kClearlySooner = 1.2;

// Adds `value` as the newest of the last `count` of `recent` and returns
// their median.
template <class T, std::size_t N>
T push_and_median(std::array<T, N>& recent, int& count, T value)
{
    std::rotate(recent.begin(), recent.begin() + 1, recent.end());
    recent.back() = value;
    count = std::min(count + 1, static_cast<int>(N));
    auto sorted = recent;
    const auto first = sorted.end() - count;
    std::nth_element(first, first + count / 2, sorted.end());
    return first[count / 2];
}

}  // namespace

bool FrameDropPolicy::camera_moved(Clock::time_point now, double done) const
{
    if (!drawing_ || dropped_last_) return false;
    if (sharpening_) return true;
    const Clock::duration spent = now - started_;
    if (spent < late_after_) return false;
    if (done <= 0.0) return true;
    const auto left = std::chrono::duration<double>(spent) * (1.0 - std::min(done, 1.0)) / done;
    if (pixels_ > 0 && recent_per_pixel_count_ > 0)
        return left.count() > kClearlySooner * typical_per_pixel_ * static_cast<double>(pixels_);
    return left >
           kClearlySooner * std::chrono::duration<double>(recent_count_ > 0 ? typical_ : spent);
}

void FrameDropPolicy::frame_ended(bool finished, Clock::time_point now)
{
    if (finished && !sharpening_) {
        const Clock::duration took = now - started_;
        typical_ = push_and_median(recent_, recent_count_, took);
        late_after_ = std::max(stale_after_, typical_ * 8 / 5);
        if (pixels_ > 0) {
            typical_per_pixel_ = push_and_median(
                recent_per_pixel_, recent_per_pixel_count_,
                std::chrono::duration<double>(took).count() / static_cast<double>(pixels_));
        }
    }
    drawing_ = false;
    dropped_last_ = !finished && !sharpening_;
}

}  // namespace fractals
