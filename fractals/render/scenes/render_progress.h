#pragma once

#include <algorithm>
#include <atomic>

namespace fractals {

// How much of the frame being drawn is done: counted by the drawing threads,
// read from any other while they draw (the frame loop asks whether a frame
// the camera has left is nearly finished). Renderers that cannot tell leave
// it at nothing done.
class RenderProgress {
public:
    // A new frame, of `parts` pieces of work alike in size; 0 while unknown.
    void start(int parts)
    {
        done_.store(0, std::memory_order_relaxed);
        parts_.store(parts, std::memory_order_relaxed);
    }
    void part_done() { done_.fetch_add(1, std::memory_order_relaxed); }
    // From 0 to 1.
    double fraction() const
    {
        const int parts = parts_.load(std::memory_order_relaxed);
        if (parts <= 0) return 0.0;
        const int done = done_.load(std::memory_order_relaxed);
        return std::clamp(static_cast<double>(done) / parts, 0.0, 1.0);
    }

private:
    std::atomic<int> parts_{0};
    std::atomic<int> done_{0};
};

}  // namespace fractals
