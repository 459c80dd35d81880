#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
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
    ~GpuPath();
    GpuPath(const GpuPath&) = delete;
    GpuPath& operator=(const GpuPath&) = delete;

    // Draws the frame on the GPU if it is ready and draws this scene: true
    // then; false leaves the frame to the CPU.
    bool render(Scene scene, double seconds, FrameView frame, const OrbitView* view,
                SceneData data = {});

    State state() const;
    // Waits until the GPU is ready or out of use.
    State wait_until_settled();
    std::string renderer_name() const;
    // Whether the programs came from the cache (once ready).
    bool programs_were_cached() const;

private:
    void make_and_prepare(const std::function<GlContextOffer()>& make_context,
                          std::optional<ProgramCache> cache);
    void prepare(std::unique_ptr<GlContext> context, std::optional<ProgramCache> cache);
    void settle_locked(State state);

    const RendererChoice choice_;
    mutable std::mutex mutex_;
    std::condition_variable settled_;
    State state_ = State::kPreparing;
    std::unique_ptr<GpuRenderer> renderer_;
    std::string renderer_name_;
    bool cached_ = false;
    // Set when the path is let go: what is still to prepare is left undone.
    std::atomic<bool> letting_go_{false};
    std::thread preparing_;  // last: starts once the rest exists
};

// The program's GPU path, which every Renderer asks first; none until a
// window layer starts one.
std::shared_ptr<GpuPath> installed_gpu_path();

// Made on the GUI thread: reads RIVAROZ_RENDERER, makes the context through
// `make_context` unless the CPU is asked for, and installs the path; the GPU
// is let go when this goes (before the toolkit does). A maker that may run on
// any thread is called on the path's own, so that nothing waits for it; one
// bound to the calling thread is called at once.
class GpuPathInstallation {
public:
    enum class MakerThread { kAny, kCalling };

    GpuPathInstallation(const std::function<GlContextOffer()>& make_context,
                        MakerThread maker_thread);
    ~GpuPathInstallation();
    GpuPathInstallation(const GpuPathInstallation&) = delete;
    GpuPathInstallation& operator=(const GpuPathInstallation&) = delete;
};

}  // namespace fractals
