#pragma once

#include <cstdint>
#include <vector>

namespace fractals {

struct FrameSize {
    int width = 0;
    int height = 0;

    std::int64_t pixels() const { return std::int64_t{width} * height; }
    bool operator==(const FrameSize&) const = default;
};

// Frames larger than this are drawn smaller and scaled up: it bounds both the
// time of a frame and the memory that frames and their scratch take.
inline constexpr std::int64_t kMaxFramePixels = 1920 * 1080;

// The largest size of the same shape as width x height with at most
// `max_pixels` pixels (never below 1 x 1).
FrameSize capped_size(int width, int height, std::int64_t max_pixels = kMaxFramePixels);

// Chooses the size at which frames are drawn for a window: the largest that
// keeps frames within `budget_ms`, from the frame times measured so far.
// Sizes come in steps of a fourth root of two (each step halves or doubles
// the pixels every two steps), and a step is taken only when frames stay
// clearly outside a band round the budget: a step down after a few slow
// frames (at once for very slow ones), a step up after many quick ones,
// chosen so that neither step lands in the range that triggers the other.
// After a new size or scene the first frame is not counted, and the second
// sets the size from what it cost.
class ResolutionController {
public:
    explicit ResolutionController(double budget_ms = 28.0,
                                  std::int64_t max_pixels = kMaxFramePixels);

    // A new window size or scene: the first frame gets the size predicted to
    // meet the budget from what this scene's frames cost before.
    void set_target(int width, int height, int scene);
    FrameSize frame_size() const;
    // The size `level` steps below the full (capped) size.
    FrameSize frame_size_at(int level) const;
    // A frame of frame_size() was finished in `ms`.
    void frame_done(double ms);

    int level() const { return level_; }

private:
    double& cost_of_scene();
    int level_for_budget(double cost_per_pixel, double budget_ms) const;

    double budget_ms_;
    std::int64_t max_pixels_;
    int width_ = 0, height_ = 0, scene_ = 0;
    int level_ = 0;
    int slow_frames_ = 0, quick_frames_ = 0;
    int frames_since_target_ = 0;
    std::vector<double> cost_per_pixel_;  // by scene, ms; 0 until measured
};

}  // namespace fractals
