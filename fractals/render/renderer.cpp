/*
 * Renderer picks a drawing method by scene index: the attractor and landscape scenes have their
 * own renderers, and every other scene is ray marched. Each scene's data is built on first use and
 * kept in State, which also holds the one thread pool all of them share.
 */
#include "renderer.h"

#include <array>
#include <optional>
#include <stdexcept>

#include "catalog.h"
#include "landscape.h"
#include "point_cloud.h"
#include "ray_renderer.h"
#include "thread_pool.h"

namespace fractals {

namespace {

constexpr int kAttractorScene = 9;
constexpr int kLandscapeScene = 10;
constexpr std::size_t kAttractorPoints = 2'500'000;
constexpr int kLandscapeSize = 512;

}  // namespace

struct Renderer::State {
    explicit State(unsigned threads) : pool(threads) {}

    ThreadPool pool;
    bool simd_allowed = true;
    std::array<std::optional<RayScene>, kSceneCount> ray_scenes;
    std::optional<PointCloud> attractor;
    SplatBuffers splat_buffers;
    std::optional<Landscape> landscape;
};

Renderer::Renderer(unsigned threads) : state_(std::make_unique<State>(threads)) {}

// Defined here, where State is complete, as the unique_ptr's deleter requires.
Renderer::~Renderer() = default;

void Renderer::render(int scene, double seconds, FrameView frame) {
    if (scene < 0 || scene >= kSceneCount) throw std::out_of_range("no such fractal");
    // An empty frame returns before anything is built.
    if (frame.width <= 0 || frame.height <= 0) return;
    State& s = *state_;
    if (scene == kAttractorScene) {
        if (!s.attractor) s.attractor = make_attractor(kAttractorPoints, s.pool);
        render_point_cloud(*s.attractor, seconds, frame, s.pool, s.splat_buffers);
    } else if (scene == kLandscapeScene) {
        if (!s.landscape) s.landscape = make_landscape(kLandscapeSize, s.pool);
        render_landscape(*s.landscape, seconds, frame, s.pool);
    } else {
        auto& cached = s.ray_scenes[static_cast<std::size_t>(scene)];
        if (!cached) cached = ray_scene(scene);
        // The kernel is chosen on each call, so set_simd_allowed takes effect from the next frame.
        render_ray_scene(*cached, seconds, frame, s.pool, march_tile_kernel(s.simd_allowed));
    }
}

void Renderer::set_simd_allowed(bool allowed) { state_->simd_allowed = allowed; }

// SIMD counts as active when the chosen kernel is not the scalar one.
bool Renderer::simd_active() const { return march_tile_kernel(state_->simd_allowed) != &march_tile_scalar; }

unsigned Renderer::threads() const { return state_->pool.size(); }

}  // namespace fractals
