#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "catalog.h"
#include "frame_view.h"
#include "gl_context.h"
#include "gpu_renderer.h"
#include "orbit_view.h"
#include "renderer_choice.h"

namespace fractals {

class GpuRenderer;
class ProgramCache;

// What the GPU made of a frame: nothing (the CPU is to draw it), the frame,
// or for a sample of a still picture the average of its samples so far.
struct GpuDrawing {
    bool drawn = false;
    bool averaged = false;
    explicit operator bool() const { return drawn; }
};

// The program's way to the GPU: made from a window layer's context, it gets
// the GPU renderer ready on a thread of its own (bind the context, compile
// and link, or take the programs from the cache) while the CPU draws, then
// draws the marched fractals for whichever thread asks, one at a time. A
// fault (no 3.3 core context, a refused shader, a lost context) leaves the
// CPU drawing, with one line on stderr naming the reason.
class GpuPath {
public:
    enum class State { kPreparing, kReady, kUnused };

    GpuPath(std::unique_ptr<GlContext> context, RendererChoice choice,
            std::optional<ProgramCache> cache);
    // Makes the context too, on the path's own thread: for a maker that may
    // be called off the GUI thread and takes a while (WGL under Wine).
    GpuPath(std::function<GlContextOffer()> make_context, RendererChoice choice,
            std::optional<ProgramCache> cache);
    // A context to come: made later by the caller (Qt makes its surface on the
    // GUI thread, after the first picture) and handed over with
    // take_context(). The CPU draws until then, and for good without it.
    GpuPath(RendererChoice choice, std::optional<ProgramCache> cache);
    ~GpuPath();
    GpuPath(const GpuPath&) = delete;
    GpuPath& operator=(const GpuPath&) = delete;

    // Draws the frame on the GPU if it is ready and draws this scene;
    // otherwise leaves it to the CPU. Samples of a still picture are summed
    // for `still_owner` (see GpuRenderer::render).
    GpuDrawing render(Scene scene, double seconds, FrameView frame, const OrbitView* view,
                      SceneData data = {}, const void* still_owner = nullptr);
    // Gives back the sums kept for `still_owner`, if any.
    void forget_still(const void* still_owner);
    // The context for a path made without one, prepared on the path's own
    // thread; a failed offer is said and leaves the CPU drawing. Once.
    void take_context(GlContextOffer offer);

    State state() const;
    // Waits until the GPU is ready or out of use.
    State wait_until_settled();
    std::string renderer_name() const;
    // Whether the programs came from the cache (once ready).
    bool programs_were_cached() const;

private:
    void make_and_prepare(const std::function<GlContextOffer()>& make_context,
                          std::optional<ProgramCache> cache);
    void prepare_offered(GlContextOffer offer, std::optional<ProgramCache> cache);
    void prepare(std::unique_ptr<GlContext> context, std::optional<ProgramCache> cache);
    void settle_locked(State state);
    // The GPU failed while drawing: says why once, and leaves the CPU drawing.
    void fail_locked(const GpuFailure& failure);

    const RendererChoice choice_;
    mutable std::mutex mutex_;
    std::condition_variable settled_;
    State state_ = State::kPreparing;
    std::unique_ptr<GpuRenderer> renderer_;
    std::string renderer_name_;
    bool cached_ = false;
    // Set when the path is let go: what is still to prepare is left undone.
    std::atomic<bool> letting_go_{false};
    std::optional<ProgramCache> cache_to_come_;  // with a context to come
    std::thread preparing_;                      // last: starts once the rest exists
};

// Made on the GUI thread at start-up: reads RIVAROZ_RENDERER and, unless the
// CPU is asked for, makes the path that makes the context through
// `make_context`. A maker that may run on any thread is called on the path's
// own at once, so that nothing waits for it; one bound to a thread is called
// on it by make_context_now(). The window layer hands path() to whatever
// draws (the window's frame loop, the picture saver); made before the window
// and let go after it, the GPU goes with this, on the GUI thread, before the
// toolkit does.
class GpuPathInstallation {
public:
    enum class MakerThread { kAny, kCalling };

    GpuPathInstallation(std::function<GlContextOffer()> make_context, MakerThread maker_thread);
    GpuPathInstallation(const GpuPathInstallation&) = delete;
    GpuPathInstallation& operator=(const GpuPathInstallation&) = delete;

    // Null when the CPU draws from the start.
    const std::shared_ptr<GpuPath>& path() const { return path_; }
    // For a maker bound to the calling thread: makes the context now and
    // hands it to the path. Once; nothing when the CPU was asked for.
    void make_context_now();

private:
    std::function<GlContextOffer()> make_context_;  // till make_context_now()
    std::shared_ptr<GpuPath> path_;
};

}  // namespace fractals
