/*
 * Draws any catalog scene by first offering it to the GPU path, if there is one. Otherwise it
 * falls back to one of three processor renderers: the point cloud, the landscape or the ray
 * marcher. State owns the shared thread pool and the buffers reused between frames. It also caches
 * ray scenes per scene number and holds the attractor and landscape futures started at
 * construction.
 */
#include "renderer.h"

#include <array>
#include <optional>
#include <stdexcept>

#include "background_build.h"
#include "catalog.h"
#include "gpu_path.h"
#include "landscape.h"
#include "point_cloud.h"
#include "ray_renderer.h"
#include "thread_pool.h"

namespace fractals {

namespace {

// These are the sizes handed to make_attractor and make_landscape.
constexpr std::size_t kAttractorPoints = 2'500'000;
constexpr int kLandscapeSize = 512;

}  // namespace

struct Renderer::State {
    State(unsigned threads, std::shared_ptr<GpuPath> gpu_path)
        : pool(threads), gpu(std::move(gpu_path))
    {
        // One helper thread each, beside the pool: a key press that reaches
        // these scenes finds their data ready.
        attractor = build_in_background<PointCloud>([] {
            // Each build gets its own one-thread pool, so it never takes workers from the drawing
            // pool.
            ThreadPool own_thread(1);
            return make_attractor(kAttractorPoints, own_thread);
        });
        landscape = build_in_background<Landscape>([] {
            ThreadPool own_thread(1);
            return make_landscape(kLandscapeSize, own_thread);
        });
    }

    ThreadPool pool;
    std::shared_ptr<GpuPath> gpu;
    bool simd_allowed = true;
    bool averaged = false;
    // Each entry is filled on the first render of that marched scene and indexed by scene_number.
    std::array<std::optional<RayScene>, kSceneCount> ray_scenes;
    std::shared_future<PointCloud> attractor;
    SplatBuffers splat_buffers;
    RayFrameBuffers ray_buffers;
    RayScene moved_scene;  // a marched scene with the user's camera, kept to spare its allocations
    std::shared_future<Landscape> landscape;
};

Renderer::Renderer(unsigned threads, std::shared_ptr<GpuPath> gpu)
    : state_(std::make_unique<State>(threads, std::move(gpu)))
{}

Renderer::~Renderer()
{
    // The GPU path receives `this` with every render, so it is told when this renderer goes away.
    if (state_->gpu) state_->gpu->forget_still(this);
}

bool Renderer::render(Scene scene, double seconds, FrameView frame,
                      const std::atomic<bool>* abandon, const OrbitView* view,
                      RenderProgress* progress)
{
    if (scene_number(scene) < 0 || scene_number(scene) >= kSceneCount)
        throw std::out_of_range("no such fractal");
    State& s = *state_;
    // This is reset before any early return, so an empty or processor-drawn frame never reports
    // averaged.
    s.averaged = false;
    // A frame with no pixels counts as drawn.
    if (frame.width <= 0 || frame.height <= 0) return true;
    // Drawn on the GPU when it can: a still's samples may come back averaged.
    const auto on_gpu = [&](SceneData data) {
        if (!s.gpu) return false;
        const GpuDrawing drawing = s.gpu->render(scene, seconds, frame, view, data, this);
        s.averaged = drawing.averaged;
        return drawing.drawn;
    };
    switch (renderer_of(scene)) {
    case SceneRenderer::kPointCloud:
        // get() blocks until the background build has finished.
        if (on_gpu({nullptr, &s.attractor.get()})) return true;
        render_point_cloud(s.attractor.get(), seconds, frame, s.pool, s.splat_buffers,
                           s.simd_allowed, view);
        return true;
    case SceneRenderer::kLandscape:
        if (on_gpu({&s.landscape.get(), nullptr})) return true;
        if (view != nullptr) {
            const FlyView flight = as_fly_view(*view);
            render_landscape(s.landscape.get(), seconds, frame, s.pool, &flight);
        } else {
            render_landscape(s.landscape.get(), seconds, frame, s.pool);
        }
        return true;
    case SceneRenderer::kMarched: break;
    }
    // Marched scenes reach the GPU path with no scene data.
    if (on_gpu({})) return true;
    auto& cached = s.ray_scenes[static_cast<std::size_t>(scene_number(scene))];
    if (!cached) cached = ray_scene(scene);
    const RayScene& seen =
        view != nullptr ? (s.moved_scene = with_view(*cached, *view, seconds)) : *cached;
    // Only this path honours abandon and progress; the other renderers always report the frame as
    // drawn.
    return render_ray_scene(seen, seconds, frame, s.pool, march_tile_kernel(s.simd_allowed),
                            s.ray_buffers, abandon, progress);
}

bool Renderer::averaged() const
{
    return state_->averaged;
}

const Landscape& Renderer::landscape() const
{
    return state_->landscape.get();
}

const PointCloud& Renderer::attractor() const
{
    return state_->attractor.get();
}

void Renderer::set_simd_allowed(bool allowed)
{
    state_->simd_allowed = allowed;
}

unsigned Renderer::threads() const
{
    return state_->pool.size();
}

std::chrono::nanoseconds Renderer::busy_time() const
{
    return state_->pool.busy_time();
}

}  // namespace fractals
