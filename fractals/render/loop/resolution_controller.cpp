#include "resolution_controller.h"

#include <algorithm>
#include <cmath>

namespace fractals {

namespace {

// Sizes come in steps of a sixteenth root of two in width, so the pixels of
// two neighbouring sizes differ by r = 2^(1/8), about 9 %: the finer the
// steps, the nearer the budget a size can settle without pumping. With B the
// budget:
// - A new size is the largest predicted (pixels x measured cost a pixel) to
//   take at most kAim = 0.9 B. Its frames then take between 0.9 B / r = 0.83 B
//   and 0.9 B: no size between two steps would fill the budget better.
// - Held there while the last frames (the middle half of 32) stay within
//   that band: a step down once they take more than kTooSlow = B (the frame
//   rate is at stake), a step up once the next larger size would take at most
//   kAim with 3 % to spare (kUpMargin), that is once they take at most 0.80 B.
//   A step up lands at most at 0.87 B, below the mark for a step down; a step
//   down lands above B / r = 0.92 B, above the mark for a step up: a settled
//   size's frames take between 0.80 B and B, and jitter of several per cent
//   either way does not pump.
// - Once settled, the size is judged each time the frames since it was last
//   judged took kJudgeEveryMs to draw (more than a second on the clock, as
//   frames are drawn one after the other), so it changes at most that often
//   and chance runs of quick or slow frames count once, unless the cost
//   plainly changed: two frames in a row over twice the budget (one may
//   be the thread waiting for a core) or eight over 1.3 B
//   moves down at once, and kQuickFrames frames in a row under half of it move
//   up at once, each to the predicted size.
// - After a new size or scene the first frame may carry setting up and is not
//   counted. The second sets the size from what it cost, aiming at
//   kOneFrameAim = 0.8 B: one frame's time may be off by a tenth either way,
//   and a size is better corrected up than down. Until eight frames fall
//   between the mark for a step up (0.80 B) and kLandedHigh = 0.95 B, the
//   size then jumps to the prediction a few more times. kLandedHigh lies well
//   above the aim, as the jitter of eight frames must not push a size at the
//   aim down to near the mark for a step up, from where chance would soon
//   take it back up.
// The still refinement's coarser levels are every fourth size (a quarter of
// an octave of the width), so that a level halves the pixels every two.
constexpr int kFineStepsPerOctave = 16;  // of the width
constexpr int kFineStepsPerLevel = kFineStepsPerOctave / 4;
constexpr int kMaxFineLevel = 4 * kFineStepsPerOctave;  // a sixteenth of the window's width
constexpr double kAim = 0.9;
constexpr double kTooSlow = 1.0;
constexpr double kLandedHigh = 0.95;
constexpr double kOneFrameAim = 0.8;
constexpr double kVerySlow = 2.0;
constexpr int kVerySlowFrames = 2;  // one may be a hiccup of the machine
constexpr double kCostRose = 1.3;
constexpr double kCostFell = 0.5;
constexpr int kQuickFrames = 15;
constexpr double kJudgeEveryMs = 1100.0;
constexpr int kUnsettledMoves = 3;
constexpr int kFewFrames = 8;       // enough to judge a jump by
constexpr double kUpMargin = 0.97;  // a step up needs clearly quick frames
// What a frame of an unmeasured scene is assumed to cost: the slowest
// marched fractal on two cores.
constexpr double kAssumedCostPerPixel = 32.0 / (640.0 * 480.0);
// Frames this small are mostly fixed costs and say little about larger ones.
constexpr std::int64_t kLeastPixelsToMeasure = 160 * 120;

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

FrameSize ResolutionController::fine_size(int fine_level) const
{
    const FrameSize base = capped_size(width_, height_, max_pixels_);
    const double scale = std::exp2(-static_cast<double>(fine_level) / kFineStepsPerOctave);
    return {std::max(1, static_cast<int>(std::lround(base.width * scale))),
            std::max(1, static_cast<int>(std::lround(base.height * scale)))};
}

FrameSize ResolutionController::frame_size_at(int level) const
{
    return fine_size(level * kFineStepsPerLevel);
}

FrameSize ResolutionController::frame_size() const
{
    return fine_size(fine_level_);
}

int ResolutionController::level() const
{
    return (fine_level_ + kFineStepsPerLevel - 1) / kFineStepsPerLevel;
}

double& ResolutionController::cost_of_scene()
{
    if (cost_per_pixel_.size() <= static_cast<std::size_t>(scene_))
        cost_per_pixel_.resize(scene_ + 1, 0.0);
    return cost_per_pixel_[static_cast<std::size_t>(scene_)];
}

int ResolutionController::fine_level_for(double cost_per_pixel, double ms) const
{
    int level = 0;
    while (
        level<kMaxFineLevel&& static_cast<double>(fine_size(level).pixels()) * cost_per_pixel> ms)
        ++level;
    return level;
}

void ResolutionController::set_target(int width, int height, int scene)
{
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    scene_ = std::max(0, scene);
    const double cost = cost_of_scene();
    fine_level_ = fine_level_for(cost > 0.0 ? cost : kAssumedCostPerPixel, budget_ms_ * kAim);
    frames_since_target_ = 0;
    drawn_ms_since_judged_ = 0.0;
    quick_frames_ = 0;
    very_slow_frames_ = 0;
    recent_count_ = 0;
    unsettled_moves_ = kUnsettledMoves;
}

void ResolutionController::change_to(int fine_level, bool settled)
{
    fine_level = std::clamp(fine_level, 0, kMaxFineLevel);
    unsettled_moves_ = settled ? 0 : std::max(0, unsettled_moves_ - 1);
    quick_frames_ = 0;
    very_slow_frames_ = 0;
    if (fine_level == fine_level_) return;
    fine_level_ = fine_level;
    drawn_ms_since_judged_ = 0.0;
    recent_count_ = 0;
}

double ResolutionController::recent_typical(int frames) const
{
    frames = std::min(frames, recent_count_);
    auto sorted = recent_;
    const auto first = sorted.end() - frames;
    std::sort(first, sorted.end());
    // The middle half: a hiccup of the machine is not the frame's cost.
    const int skip = frames / 4, kept = frames - 2 * skip;
    double sum = 0.0;
    for (auto it = first + skip; it != first + skip + kept; ++it) sum += *it;
    return sum / kept;
}

void ResolutionController::frame_done(double ms)
{
    if (++frames_since_target_ == 1) return;
    drawn_ms_since_judged_ += ms;
    const std::int64_t pixels = frame_size().pixels();
    const bool measurable = pixels >= kLeastPixelsToMeasure;
    const auto cost_of = [&](double frame_ms) { return frame_ms / static_cast<double>(pixels); };
    const double budget = budget_ms_;
    if (measurable) {
        double& cost = cost_of_scene();
        cost =
            cost > 0.0 && frames_since_target_ > 2 ? cost * 0.7 + cost_of(ms) * 0.3 : cost_of(ms);
    }
    std::rotate(recent_.begin(), recent_.begin() + 1, recent_.end());
    recent_.back() = ms;
    recent_count_ = std::min<int>(recent_count_ + 1, static_cast<int>(recent_.size()));

    // A frame this small is not made smaller: it costs little whatever the load.
    const bool can_shrink = fine_level_ < kMaxFineLevel && pixels > kLeastPixelsToMeasure;
    const auto predicted = [&](double frame_ms) {
        return fine_level_for(cost_of(frame_ms), budget * kAim);
    };
    if (frames_since_target_ == 2 && measurable) {
        change_to(fine_level_for(cost_of(ms), budget * kOneFrameAim), false);
        return;
    }
    very_slow_frames_ = ms > budget * kVerySlow ? very_slow_frames_ + 1 : 0;
    if (can_shrink && very_slow_frames_ >= kVerySlowFrames) {
        const double quicker = std::min(ms, recent_[recent_.size() - 2]);
        change_to(std::max(fine_level_ + 1, predicted(quicker)), false);
        return;
    }
    quick_frames_ = ms <= budget * kCostFell ? quick_frames_ + 1 : 0;
    if (fine_level_ > 0 && quick_frames_ >= kQuickFrames) {
        change_to(std::min(fine_level_ - 1, predicted(recent_typical(kQuickFrames))), false);
        return;
    }
    if (recent_count_ < kFewFrames) return;
    const auto too_slow = [&](double typical) { return can_shrink && typical > budget * kTooSlow; };
    const auto too_quick = [&](double typical) {
        return fine_level_ > 0 && typical *
                                          static_cast<double>(fine_size(fine_level_ - 1).pixels()) /
                                          static_cast<double>(pixels) <=
                                      budget * kAim;
    };
    const double lately = recent_typical(kFewFrames);
    if (can_shrink && lately > budget * kCostRose) {
        change_to(std::max(fine_level_ + 1, predicted(lately)), false);
    } else if (unsettled_moves_ > 0) {
        if (can_shrink && lately > budget * kLandedHigh)
            change_to(std::max(fine_level_ + 1, predicted(lately)), false);
        else if (too_quick(lately / kUpMargin))
            change_to(std::min(fine_level_ - 1, predicted(lately)), false);
        else
            unsettled_moves_ = 0;
    } else if (drawn_ms_since_judged_ >= kJudgeEveryMs &&
               recent_count_ == static_cast<int>(recent_.size())) {
        drawn_ms_since_judged_ = 0.0;
        const double typical = recent_typical(recent_count_);
        if (too_slow(typical))
            change_to(fine_level_ + 1, true);
        else if (too_quick(typical / kUpMargin))
            change_to(fine_level_ - 1, true);
    }
}

}  // namespace fractals
