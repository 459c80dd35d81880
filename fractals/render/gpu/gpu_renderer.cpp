/*
 * Owns a GL context and everything made in it, kept in a State behind a pointer. The constructor
 * binds the context, loads the functions, insists on 3.3 core, builds the programs and makes the
 * drawing helpers. render binds the context on the calling thread and draws with the helper for
 * the scene's renderer. finish then reads the frame back, or folds a still's sample into that
 * owner's sums and reads back their average. release_context unbinds so another thread may bind.
 * The destructor deletes the GL objects, or only forgets them when the context can no longer be
 * bound.
 */
#include "gpu_renderer.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "gl_api.h"
#include "gl_island.h"
#include "gl_marched.h"
#include "gl_point_cloud.h"
#include "gl_still_sums.h"
#include "gl_target.h"

namespace fractals {

struct GpuRenderer::State {
    explicit State(std::unique_ptr<GlContext> c) : context(std::move(c)) {}

    std::unique_ptr<GlContext> context;
    GlFunctions gl;
    // The thread the context is current on; a default id means no thread.
    std::thread::id bound;
    std::string renderer_name;
    GLuint vertex_array = 0;
    GpuPrograms programs;
    std::optional<GlTarget> picture;
    std::optional<GlMarched> marched;
    std::optional<GlIsland> island;
    std::optional<GlPointCloud> cloud;
    // One set of running sums for each still owner, found by pointer.
    std::map<const void*, GlStillSums> stills;

    void bind()
    {
        // Binding on the thread that already holds the context is free; a failed make_current
        // counts as a lost context.
        if (bound == std::this_thread::get_id()) return;
        if (!context->make_current()) throw GpuFailure("se perdió el contexto OpenGL");
        bound = std::this_thread::get_id();
    }

    void check_lost() const
    {
        // The reset status is asked only when the driver gave that function; GL_CONTEXT_LOST from
        // GetError is checked either way.
        if (gl.GetGraphicsResetStatus != nullptr && gl.GetGraphicsResetStatus() != GL_NO_ERROR)
            throw GpuFailure("se perdió el contexto OpenGL (reinicio de la tarjeta)");
        if (gl.GetError() == GL_CONTEXT_LOST) throw GpuFailure("se perdió el contexto OpenGL");
    }

    // The frame's rows from the target, `first` rows down it.
    void read_back(const GlTarget& target, const FrameView& frame, int first) const
    {
        gl.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
        // frame.stride sets the row length GL packs with, so rows land in the frame's own layout.
        // It is set back to 0 afterwards so later reads pack tightly.
        gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.PixelStorei(GL_PACK_ROW_LENGTH, frame.stride);
        gl.ReadPixels(0, first, frame.width, frame.height, GL_BGRA, GL_UNSIGNED_BYTE, frame.pixels);
        gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
        check_lost();
    }

    // The frame from `result`, whose rows from `first` are the frame's: the
    // frame itself, or as a sample of a still the average of its samples so
    // far (true then).
    bool finish(GlTarget& result, const FrameView& frame, int first, const void* owner)
    {
        auto found = stills.find(owner);
        // Sums that cannot take this sample are dropped. With 2 samples added, sample 4 drops them
        // and, not being 1, is read back plainly. Sample 1 is always taken, and it overwrites the
        // existing sums.
        if (found != stills.end() && !found->second.takes(frame.sample)) {
            stills.erase(found);
            found = stills.end();
        }
        // New sums are made only at the first sample of a still with more than one sample; a
        // single-sample still is read back directly.
        if (found == stills.end() && frame.sample == 1 && frame.sample_count > 1)
            found =
                stills.try_emplace(owner, gl, programs.sample_add, programs.sample_average).first;
        if (found == stills.end()) {
            read_back(result, frame, first);
            return false;
        }
        // add draws the average over the result's first rows, so it is read back from row 0, not
        // from `first`.
        found->second.add(frame.sample, result, first, frame.width, frame.height);
        read_back(result, frame, 0);
        // After the last sample the sums are dropped, which gives back their target.
        if (frame.sample >= frame.sample_count) stills.erase(found);
        return true;
    }
};

GpuRenderer::GpuRenderer(std::unique_ptr<GlContext> context, ShaderEdit edit,
                         const ProgramCache* cache)
    : state_(std::make_unique<State>(std::move(context)))
{
    State& s = *state_;
    // Nothing is touched without a context; the throw comes before any bind.
    if (!s.context) throw GpuFailure("no hay contexto OpenGL");
    s.bind();
    // load names the first missing function, or gives an empty string when all were found.
    const std::string missing = s.gl.load(*s.context);
    if (!missing.empty()) throw GpuFailure("falta la función OpenGL " + missing);
    GLint major = 0, minor = 0, profile = 0;
    s.gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    s.gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    s.gl.GetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    s.renderer_name = gl_string(s.gl, GL_RENDERER);
    const std::string version = gl_string(s.gl, GL_VERSION);
    // For example, 3.2 gives 32 and is refused, while 4.1 gives 41 and passes; a compatibility
    // profile is refused whatever its version.
    if (major * 10 + minor < 33 || (profile & GL_CONTEXT_CORE_PROFILE_BIT) == 0) {
        throw GpuFailure("no hay contexto OpenGL 3.3 núcleo (hay " + std::to_string(major) + "." +
                         std::to_string(minor) + ", " + version + ")");
    }
    // The renderer name and version feed the cache key, so a new driver version compiles afresh.
    s.programs.build(s.gl, s.renderer_name + '\n' + version, edit, cache);
    // A core profile cannot draw without a bound vertex array; this one is bound before every
    // draw.
    s.gl.GenVertexArrays(1, &s.vertex_array);
    // One RGBA8 picture target is shared by the island, the cloud and the marched helper.
    s.picture.emplace(s.gl, GL_RGBA8);
    s.marched.emplace(s.gl, s.programs);
    s.island.emplace(s.gl, s.programs.island);
    s.cloud.emplace(s.gl, s.programs.points, s.programs.cloud);
    // Checked once after setup, so a context lost while building fails here and not at the first
    // frame.
    s.check_lost();
}

GpuRenderer::~GpuRenderer()
{
    State& s = *state_;
    if (!s.context) return;
    bool bound = true;
    try {
        s.bind();
    } catch (const GpuFailure&) {
        bound = false;  // lost: its objects went with it, and no GL call may be made
    }
    // Every name is dropped without a GL call; the vertex array is simply left alone.
    if (!bound) {
        if (s.picture) s.picture->forget();
        if (s.marched) s.marched->forget();
        for (auto& [owner, sums] : s.stills) sums.forget();
        if (s.island) s.island->forget();
        if (s.cloud) s.cloud->forget();
        s.programs.forget();
        return;
    }
    // The sums and the helpers go before the programs, because the sums hold references to
    // programs.sample_add and programs.sample_average.
    s.stills.clear();
    s.picture.reset();
    s.marched.reset();
    s.island.reset();
    s.cloud.reset();
    s.programs = {};
    if (s.vertex_array != 0) s.gl.DeleteVertexArrays(1, &s.vertex_array);
    // Unbound only after every deletion has been made in this context.
    s.context->done_current();
}

const std::string& GpuRenderer::renderer_name() const
{
    return state_->renderer_name;
}

bool GpuRenderer::programs_were_cached() const
{
    return state_->programs.from_cache;
}

const std::string& GpuRenderer::cache_note() const
{
    return state_->programs.cache_note;
}

bool GpuRenderer::draws(Scene scene, SceneData data)
{
    // Marched scenes are always drawn here; landscapes and point clouds only when their data is
    // given.
    switch (renderer_of(scene)) {
    case SceneRenderer::kMarched: return true;
    case SceneRenderer::kLandscape: return data.land != nullptr;
    case SceneRenderer::kPointCloud: return data.cloud != nullptr;
    }
    // Reached only for a value outside the listed renderers.
    return false;
}

void GpuRenderer::release_context()
{
    State& s = *state_;
    // This does nothing unless the context is bound on the calling thread. Finish waits for the
    // queued GL work before the context is given up.
    if (s.bound != std::this_thread::get_id()) return;
    s.gl.Finish();
    s.context->done_current();
    s.bound = {};
}

void GpuRenderer::forget_still(const void* still_owner)
{
    State& s = *state_;
    const auto found = s.stills.find(still_owner);
    // The context is bound only when there are sums to erase, since erasing them deletes GL
    // objects.
    if (found == s.stills.end()) return;
    s.bind();
    s.stills.erase(found);
}

bool GpuRenderer::render(Scene scene, double seconds, FrameView frame, const OrbitView* view,
                         SceneData data, const void* still_owner)
{
    if (!draws(scene, data)) throw std::invalid_argument("no data to draw this scene from");
    // An empty frame draws nothing and binds nothing.
    if (frame.width <= 0 || frame.height <= 0) return false;
    State& s = *state_;
    s.bind();
    s.gl.BindVertexArray(s.vertex_array);
    switch (renderer_of(scene)) {
    case SceneRenderer::kLandscape:
        s.island->draw(*data.land, seconds, frame, view, *s.picture);
        // The island and the cloud leave the frame from row 0 of the picture; the marched helper
        // reports its own target and first row.
        return s.finish(*s.picture, frame, 0, still_owner);
    case SceneRenderer::kPointCloud:
        s.cloud->draw(*data.cloud, seconds, frame, view, *s.picture, s.vertex_array);
        return s.finish(*s.picture, frame, 0, still_owner);
    case SceneRenderer::kMarched: break;
    }
    const GlMarched::Drawn drawn = s.marched->draw(scene, seconds, frame, view, *s.picture);
    return s.finish(drawn.target, frame, drawn.first_row, still_owner);
}

}  // namespace fractals
