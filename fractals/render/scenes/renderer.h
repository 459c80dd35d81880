#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "catalog.h"
#include "frame_view.h"
#include "orbit_view.h"
#include "render_progress.h"

namespace fractals {

class GpuPath;
struct Landscape;
struct PointCloud;

// Draws any fractal of the catalog into a frame, on all threads of its own
// pool. Toolkit-neutral: the window layers only hand it pixels to fill.
// Not thread-safe: one render at a time per Renderer.
class Renderer {
public:
    // 0 threads means one per core. With a GPU path, what it can draw is
    // drawn there once it is ready.
    explicit Renderer(unsigned threads = 0, std::shared_ptr<GpuPath> gpu = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Fills `frame` with `scene` as seen `seconds`
    // into its animation, from `view` when the user has moved the camera (for
    // the island, a FlyView in orbit form). Gives up early, returning false
    // with the frame half drawn, once `abandon` is set. The marched fractals
    // drawn on the processor count their progress in `progress`.
    bool render(Scene scene, double seconds, FrameView frame,
                const std::atomic<bool>* abandon = nullptr, const OrbitView* view = nullptr,
                RenderProgress* progress = nullptr);

    // Whether the last frame drawn, a sample of a still picture, came back
    // as the average of the still's samples so far: the GPU keeps their sums.
    bool averaged() const;

    // The island's ground, once built; safe to read from any thread.
    const Landscape& landscape() const;
    // The point cloud's points, likewise.
    const PointCloud& attractor() const;

    // Forces the portable kernels even on a processor with AVX2.
    void set_simd_allowed(bool allowed);
    unsigned threads() const;
    // The time its threads have spent drawing so far, all added up.
    std::chrono::nanoseconds busy_time() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fractals
