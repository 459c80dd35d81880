#pragma once

#include <array>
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

// Chooses the size at which moving frames are drawn for a window: the largest
// whose frames fill most of `budget_ms` (the time between two frames), from
// the render times measured so far. See resolution_controller.cpp for the
// steps and thresholds.
class ResolutionController {
public:
    explicit ResolutionController(double budget_ms = 1000.0 / 30.0,
                                  std::int64_t max_pixels = kMaxFramePixels);

    // A new window size or scene: the first frame gets the size predicted to
    // meet the budget from what this scene's frames cost before.
    void set_target(int width, int height, int scene);
    FrameSize frame_size() const;
    // The size `level` steps below the full (capped) size; a step halves the
    // pixels every two. The moving size lies between level() and level() - 1.
    FrameSize frame_size_at(int level) const;
    // A frame of frame_size() was drawn in `ms`, the render's own time.
    void frame_done(double ms);

    int level() const;
    // Moving frames are drawn at the window's (capped) size.
    bool full_size() const { return fine_level_ == 0; }

private:
    double& cost_of_scene();
    FrameSize fine_size(int fine_level) const;
    // The largest size whose frame is predicted to take at most `ms`.
    int fine_level_for(double cost_per_pixel, double ms) const;
    void change_to(int fine_level, bool settled);
    // The render time of the last `frames` frames, hiccups left out.
    double recent_typical(int frames) const;

    double budget_ms_;
    std::int64_t max_pixels_;
    int width_ = 0, height_ = 0, scene_ = 0;
    int fine_level_ = 0;
    int frames_since_target_ = 0;
    double drawn_ms_since_judged_ = 0.0;
    int quick_frames_ = 0;
    int very_slow_frames_ = 0;
    int unsettled_moves_ = 0;          // jumps left before the hysteresis holds the size
    std::array<double, 32> recent_{};  // render times at this size, newest last
    int recent_count_ = 0;
    std::vector<double> cost_per_pixel_;  // by scene, ms; 0 until measured
};

}  // namespace fractals
