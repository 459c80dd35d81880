#pragma once

#include <atomic>
#include <vector>

#include "frame_view.h"
#include "ray_scenes.h"
#include "render_progress.h"
#include "thread_pool.h"

namespace fractals {

// Lights one marched sample; `dir` is the unit ray direction.
Vec3 shade_sample(const SurfaceSample& sample, Vec3 dir, const MarchSettings& settings,
                  const Look& look);

// The scene's colours as the shading kernels (shade_tile_kernel) read them;
// they light a tile as shade_sample lights each pixel.
ShadeLook shade_look(const Look& look);

// Scratch memory of a frame, kept from one frame to the next.
struct RayFrameBuffers {
    std::vector<float> coverage, scratch, tile_starts;
};

// Marches and shades a whole frame, tile by tile on all threads of the pool.
// Stops early and returns false once `abandon` is set. Counts the runs of
// tiles marched in `progress`, if given.
bool render_ray_scene(const RayScene& scene, double seconds, FrameView frame, ThreadPool& pool,
                      MarchTileFn kernel, RayFrameBuffers& buffers,
                      const std::atomic<bool>* abandon = nullptr,
                      RenderProgress* progress = nullptr);
void render_ray_scene(const RayScene& scene, double seconds, FrameView frame, ThreadPool& pool,
                      MarchTileFn kernel);

}  // namespace fractals
