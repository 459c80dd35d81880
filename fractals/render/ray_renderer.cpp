/*
 * Turns the samples a march kernel finds into colours. render_ray_scene fixes the settings and
 * camera for the moment and splits the frame into square tiles run in parallel on the pool. The
 * kernel fills one sample per pixel of each tile, and shade_sample colours each one.
 */
#include "ray_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fractals {

namespace {

// Five squarings give x to the 32nd power.
float power32(float x) {
    x *= x;
    x *= x;
    x *= x;
    x *= x;
    return x * x;
}

}  // namespace

Vec3 shade_sample(const SurfaceSample& sample, Vec3 dir, const MarchSettings& settings, const Look& look) {
    const Vec3 light_dir = settings.light_direction;
    const Vec3 sky = sky_color(look, dir, light_dir);
    if (sample.kind == SurfaceSample::sky) {
        // Sky samples glow by how near the ray passed the surface: a miss by one glow width adds
        // about 0.37 × 0.6 of the glow colour.
        const float halo = std::exp(-sample.nearest / look.glow_width);
        return sky + look.glow * (0.6f * halo);
    }
    const Vec3 n{sample.nx, sample.ny, sample.nz};
    const bool on_floor = sample.kind == SurfaceSample::floor;
    const Vec3 albedo = on_floor ? look.floor_color : look.palette.at(sample.trap * look.trap_scale + look.trap_offset);
    const float diffuse = std::max(dot(n, light_dir), 0.0f) * sample.shadow;
    const float sky_light = (0.55f + 0.45f * n.y) * sample.occlusion;
    const float bounce = std::max(-n.y, 0.0f) * 0.15f * sample.occlusion;
    // dir points away from the eye, so light_dir - dir is the halfway vector between the light and
    // the viewer.
    const Vec3 half_way = normalize(light_dir - dir);
    const float specular = on_floor ? 0.0f : power32(std::max(dot(n, half_way), 0.0f)) * sample.shadow * look.specular;
    const float rim = on_floor ? 0.0f : power32(1.0f - std::abs(dot(n, dir))) * 8.0f * sample.occlusion;
    Vec3 color = albedo * (look.light * (diffuse * 1.1f) + look.fill * sky_light + look.floor_color * bounce);
    color = color + look.light * specular + look.fill * (rim * 0.25f);
    // Fog blends toward the sky with distance: t × fog = 1 gives a haze of about 0.63.
    const float haze = 1.0f - std::exp(-sample.t * look.fog);
    return mix(color, sky, haze);
}

void render_ray_scene(const RayScene& scene, double seconds, FrameView frame, ThreadPool& pool, MarchTileFn kernel) {
    const MarchSettings settings = settings_at(scene, seconds, frame.width, frame.height);
    const int tiles_x = (frame.width + kTileSize - 1) / kTileSize;
    const int tiles_y = (frame.height + kTileSize - 1) / kTileSize;
    pool.parallel_for(tiles_x * tiles_y, [&](int tile, unsigned) {
        const int x0 = (tile % tiles_x) * kTileSize, y0 = (tile / tiles_x) * kTileSize;
        std::array<SurfaceSample, kTileSize * kTileSize> samples;
        kernel(settings, x0, y0, samples.data());
        const int width = std::min(kTileSize, frame.width - x0), height = std::min(kTileSize, frame.height - y0);
        for (int y = 0; y < height; ++y) {
            std::uint32_t* out = frame.row(y0 + y) + x0;
            for (int x = 0; x < width; ++x) {
                const Vec3 dir = normalize(settings.camera.ray_direction(static_cast<float>(x0 + x) + 0.5f,
                                                                         static_cast<float>(y0 + y) + 0.5f));
                // Samples keep the full tile stride kTileSize even on edge tiles clipped to the
                // frame.
                out[x] = to_pixel(shade_sample(samples[static_cast<std::size_t>(y * kTileSize + x)], dir, settings,
                                               scene.look));
            }
        }
    });
}

}  // namespace fractals
