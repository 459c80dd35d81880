#include "resolution_controller.h"

#include <algorithm>
#include <cmath>

namespace fractals {

namespace {

constexpr int kMaxLevel = 16;  // a sixteenth of the window's width
// What a frame of an unmeasured scene is assumed to cost: the slowest
// marched fractal on two cores.
constexpr double kAssumedCostPerPixel = 32.0 / (640.0 * 480.0);
// Frames this small are mostly fixed costs and say little about larger ones.
constexpr std::int64_t kLeastPixelsToMeasure = 160 * 120;
constexpr double kSlow = 1.2;      // times the budget: a step down after
constexpr int kSlowFrames = 3;     // this many such frames in a row
constexpr double kVerySlow = 2.0;  // times the budget: down at once
constexpr double kQuick = 0.8;    // the next larger size would take at most this much of the budget
constexpr int kQuickFrames = 15;  // for this many frames in a row
const double kStepPixels = std::sqrt(2.0);
// The size measured from a scene's first frames aims this far below the
// budget, short of the mark for a step up, so that it never lands above the
// size the steps up would settle on; they finish the climb.
constexpr double kFirstMeasureShare = 0.7;

int steps_for(double pixel_ratio)
{
    return std::max(1, static_cast<int>(std::ceil(2.0 * std::log2(pixel_ratio))));
}

}  // namespace

FrameSize capped_size(int width, int height, std::int64_t max_pixels)
{
    width = std::max(1, width);
    height = std::max(1, height);
    const FrameSize whole{width, height};
    if (whole.pixels() <= max_pixels) return whole;
    const double scale =
        std::sqrt(static_cast<double>(max_pixels) / static_cast<double>(whole.pixels()));
    FrameSize capped{std::max(1, static_cast<int>(width * scale)),
                     std::max(1, static_cast<int>(height * scale))};
    // Rounding may leave a row too many; a line one pixel thin gets shorter.
    while (capped.pixels() > max_pixels && capped.height > 1) --capped.height;
    if (capped.pixels() > max_pixels)
        capped.width = static_cast<int>(std::max<std::int64_t>(1, max_pixels));
    return capped;
}

ResolutionController::ResolutionController(double budget_ms, std::int64_t max_pixels)
    : budget_ms_(budget_ms), max_pixels_(max_pixels)
{}

FrameSize ResolutionController::frame_size_at(int level) const
{
    const FrameSize base = capped_size(width_, height_, max_pixels_);
    const double scale = std::exp2(-level / 4.0);
    return {std::max(1, static_cast<int>(std::lround(base.width * scale))),
            std::max(1, static_cast<int>(std::lround(base.height * scale)))};
}

FrameSize ResolutionController::frame_size() const
{
    return frame_size_at(level_);
}

double& ResolutionController::cost_of_scene()
{
    if (cost_per_pixel_.size() <= static_cast<std::size_t>(scene_))
        cost_per_pixel_.resize(scene_ + 1, 0.0);
    return cost_per_pixel_[static_cast<std::size_t>(scene_)];
}

int ResolutionController::level_for_budget(double cost_per_pixel, double budget_ms) const
{
    int level = 0;
    for (; level < kMaxLevel; ++level) {
        const double frame_ms = static_cast<double>(frame_size_at(level).pixels()) * cost_per_pixel;
        if (frame_ms <= budget_ms) break;
    }
    return level;
}

void ResolutionController::set_target(int width, int height, int scene)
{
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    scene_ = std::max(0, scene);
    const double cost = cost_of_scene();
    level_ = level_for_budget(cost > 0.0 ? cost : kAssumedCostPerPixel, budget_ms_);
    slow_frames_ = quick_frames_ = 0;
    frames_since_target_ = 0;
}

void ResolutionController::frame_done(double ms)
{
    const std::int64_t pixels = frame_size().pixels();
    // The first frame of a scene may include setting it up (the point cloud's
    // points, say) and says little of the next ones. The second is the first
    // real measure: the size goes near what it predicts at once, rather than
    // a step at a time from a guess.
    if (++frames_since_target_ == 1) return;
    if (frames_since_target_ == 2 && pixels >= kLeastPixelsToMeasure) {
        const double measured = ms / static_cast<double>(pixels);
        cost_of_scene() = measured;
        level_ = level_for_budget(measured, budget_ms_ * kFirstMeasureShare);
        return;
    }
    if (pixels >= kLeastPixelsToMeasure) {
        double& cost = cost_of_scene();
        const double measured = ms / static_cast<double>(pixels);
        cost = cost > 0.0 ? cost * 0.7 + measured * 0.3 : measured;
    }
    // A frame this small is not made smaller: it costs little whatever the load.
    const bool can_shrink = level_ < kMaxLevel && pixels > kLeastPixelsToMeasure;
    if (can_shrink && (ms > budget_ms_ * kVerySlow ||
                       (ms > budget_ms_ * kSlow && ++slow_frames_ >= kSlowFrames))) {
        level_ = std::min(kMaxLevel, level_ + steps_for(ms / budget_ms_));
        slow_frames_ = quick_frames_ = 0;
        return;
    }
    if (ms <= budget_ms_ * kSlow) slow_frames_ = 0;
    if (level_ > 0 && ms * kStepPixels <= budget_ms_ * kQuick) {
        if (++quick_frames_ >= kQuickFrames) {
            --level_;
            quick_frames_ = 0;
        }
    } else {
        quick_frames_ = 0;
    }
}

}  // namespace fractals
