#pragma once

#include <memory>
#include <string>
#include <thread>

#include "catalog.h"
#include "frame_view.h"
#include "gl_context.h"
#include "gl_program.h"
#include "gpu_programs.h"
#include "orbit_view.h"
#include "program_cache.h"

namespace fractals {

struct Landscape;
struct PointCloud;

// What the island and the point cloud are drawn from: the CPU renderer's own.
struct SceneData {
    const Landscape* land = nullptr;
    const PointCloud* cloud = nullptr;
};

// Draws the fractals with OpenGL 3.3 core shaders (the marched ones and the
// island in fragment shaders, the point cloud as points) into
// framebuffers of its own and reads the pixels back into the FrameView the
// CPU renderer would fill: the same frame by another road. Toolkit-neutral:
// the window layer hands it a context. Not thread-safe: one thread draws at
// a time, and the context follows it there.
class GpuRenderer {
public:
    // Binds the context to the calling thread, loads the GL and builds every
    // program; throws GpuFailure naming what is missing or refused.
    // With a cache, the linked programs are taken from it when it has them
    // for this driver and these shaders, and kept in it otherwise.
    explicit GpuRenderer(std::unique_ptr<GlContext> context, ShaderEdit edit = {},
                         const ProgramCache* cache = nullptr);
    ~GpuRenderer();
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    // The GL_RENDERER string: "llvmpipe (LLVM 15.0.6, 256 bits)", a card's name.
    const std::string& renderer_name() const;
    // Whether the scene can be drawn here with this data.
    static bool draws(Scene scene, SceneData data);
    // Whether the programs came from the cache.
    bool programs_were_cached() const;
    // Said once when a cached program no longer loaded and was compiled
    // afresh; empty otherwise.
    const std::string& cache_note() const;

    // Lets the context go on this thread, for another thread to draw with.
    void release_context();
    // Draws as Renderer::render does, binding the context to this thread
    // first if need be; throws GpuFailure when the context is lost. The
    // island needs its ground and the point cloud its points.
    // A sample of a still picture (FrameView::sample) joins the sums kept
    // for `still_owner`, one set for each (a window and a picture being
    // saved draw stills of their own), and the frame gets their average so
    // far: true then. The sums go with the still's last sample, with a frame
    // that is no sample, or with forget_still.
    bool render(Scene scene, double seconds, FrameView frame, const OrbitView* view = nullptr,
                SceneData data = {}, const void* still_owner = nullptr);
    // Gives back the sums of `still_owner`'s still, if any.
    void forget_still(const void* still_owner);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fractals
