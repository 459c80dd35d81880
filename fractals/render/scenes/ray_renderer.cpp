/*
 * Shades marched surface samples and assembles a frame, or a band of one, tile by tile, with an
 * optional glow halo round the fractal. render_ray_scene moves the camera to the frame's sample
 * point and computes every tile's starting distance in runs of cones. It then marches runs of
 * tiles along each row, shades only the tiles touching the band, and records per-pixel coverage
 * when the look has a glow. add_halo blurs that coverage twice in each direction and brightens the
 * sky pixels that the marching pass marked in the alpha byte. A set abandon flag makes it return
 * false before the halo.
 */
#include "ray_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "scratch.h"

namespace fractals {

namespace {

float power32(float x)
{
    // Five squarings: x to the 32nd power.
    x *= x;
    x *= x;
    x *= x;
    x *= x;
    return x * x;
}

}  // namespace

Vec3 shade_sample(const SurfaceSample& sample, Vec3 dir, const MarchSettings& settings,
                  const Look& look)
{
    const Vec3 light_dir = settings.light_direction;
    const Vec3 sky = sky_color(look, dir, light_dir);
    // Sky samples get the bare sky colour, with no fog mix.
    if (sample.kind == SurfaceSample::kSky) return sky;
    const Vec3 n{sample.nx, sample.ny, sample.nz};
    const bool on_floor = sample.kind == SurfaceSample::kFloor;
    const Vec3 albedo = on_floor
                            ? look.floor_color
                            : look.palette.at(sample.trap * look.trap_scale + look.trap_offset);
    // Diffuse and specular light are scaled by the sample's shadow; sky and bounce light by its
    // occlusion.
    const float diffuse = std::max(dot(n, light_dir), 0.0f) * sample.shadow;
    const float sky_light = (0.55f + 0.45f * n.y) * sample.occlusion;
    // Surfaces facing down catch light bounced up off the floor colour.
    const float bounce = std::max(-n.y, 0.0f) * 0.15f * sample.occlusion;
    // Blinn half-vector between the light and the direction back towards the eye.
    const Vec3 half_way = normalize(light_dir - dir);
    const float specular =
        on_floor ? 0.0f : power32(std::max(dot(n, half_way), 0.0f)) * sample.shadow * look.specular;
    // Grows towards grazing angles, where the normal is nearly square to the ray.
    const float rim =
        on_floor ? 0.0f : power32(1.0f - std::abs(dot(n, dir))) * 8.0f * sample.occlusion;
    Vec3 color = albedo * (look.light * (diffuse * 1.1f) + look.fill * sky_light +
                           look.floor_color * bounce);
    color = color + look.light * specular + look.fill * (rim * 0.25f);
    // Exponential in the hit distance t; a fog of 0 leaves the shaded colour unchanged.
    const float haze = 1.0f - std::exp(-sample.t * look.fog);
    return mix(color, sky, haze);
}

namespace {

// Running box blur along a row.
void blur_row(const float* in, float* out, int n, int radius)
{
    float sum = 0.0f;
    // Primes the window for out[0], repeating the edge pixel: with radius 2, in[0] counts three
    // times. Each output then costs one add and one subtract, whatever the radius.
    for (int i = -radius; i <= radius; ++i) sum += in[std::clamp(i, 0, n - 1)];
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int i = 0; i < n; ++i) {
        out[i] = sum * scale;
        sum += in[std::min(i + radius + 1, n - 1)] - in[std::max(i - radius, 0)];
    }
}

// Running box blur down the columns [x0, x1), a whole row at a time so that
// memory is read in order.
void blur_columns(const float* in, float* out, int w, int h, int x0, int x1, int radius)
{
    // One running sum per column in [x0, x1); rows beyond the image repeat the edge rows, as in
    // blur_row.
    std::vector<float> sum(static_cast<std::size_t>(x1 - x0), 0.0f);
    const auto row = [&](int y) {
        return in + static_cast<std::ptrdiff_t>(std::clamp(y, 0, h - 1)) * w;
    };
    for (int y = -radius; y <= radius; ++y) {
        const float* r = row(y);
        for (int x = x0; x < x1; ++x) sum[static_cast<std::size_t>(x - x0)] += r[x];
    }
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < h; ++y) {
        float* o = out + static_cast<std::ptrdiff_t>(y) * w;
        const float *enter = row(y + radius + 1), *leave = row(y - radius);
        for (int x = x0; x < x1; ++x) {
            float& s = sum[static_cast<std::size_t>(x - x0)];
            o[x] = s * scale;
            s += enter[x] - leave[x];
        }
    }
}

std::uint32_t add_light(std::uint32_t pixel, Vec3 light)
{
    const auto channel = [](std::uint32_t base, float add) {
        // Adds in display space, saturating at 255; the fraction is truncated.
        return std::min<std::uint32_t>(255u, base + static_cast<std::uint32_t>(add * 255.0f));
    };
    return 0xff000000u | (channel((pixel >> 16) & 0xff, light.x) << 16) |
           (channel((pixel >> 8) & 0xff, light.y) << 8) | channel(pixel & 0xff, light.z);
}

// Rows the halo's blur reaches, above and below a row: two box blurs.
int halo_radius(int picture_height)
{
    // A 1080-row picture gives radius 27 and reach 56.
    return std::max(2, picture_height / 40);
}

int halo_reach(int picture_height)
{
    return 2 * (halo_radius(picture_height) + 1);
}

// A soft halo round the fractal's silhouette: its coverage, blurred twice,
// brightens the sky pixels near it. The coverage holds the rows from
// `coverage_top` of the whole picture, enough of them round the frame's band
// for the blur to reach it as it does in the whole picture.
void add_halo(FrameView frame, int coverage_top, int coverage_rows, RayFrameBuffers& buffers,
              ThreadPool& pool, Vec3 color)
{
    const int w = frame.width, h = coverage_rows;
    const int radius = halo_radius(frame.full_height());
    std::vector<float>& coverage = buffers.coverage;
    std::vector<float>& scratch = buffers.scratch;
    // Holds the row-blurred copy between the two directions of each pass.
    fit_scratch(scratch, coverage.size());
    // Narrow bands of columns, many more than threads: a thread held up by
    // another program leaves little for the others to wait on.
    constexpr int kBandColumns = 64;
    const int bands = (w + kBandColumns - 1) / kBandColumns;
    // Two box blurs in a row give a smoother, tent-shaped falloff than one.
    for (int pass = 0; pass < 2; ++pass) {
        pool.parallel_for(h, [&](int y, unsigned) {
            const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * w;
            blur_row(coverage.data() + row, scratch.data() + row, w, radius);
        });
        pool.parallel_for(bands, [&](int band, unsigned) {
            blur_columns(scratch.data(), coverage.data(), w, h, band * kBandColumns,
                         std::min(w, (band + 1) * kBandColumns), radius);
        });
    }
    pool.parallel_for(frame.height, [&](int y, unsigned) {
        std::uint32_t* out = frame.row(y);
        // coverage starts at coverage_top, so band row y is its row first_row + y - coverage_top.
        const float* glow =
            coverage.data() + static_cast<std::ptrdiff_t>(frame.first_row + y - coverage_top) * w;
        for (int x = 0; x < w; ++x) {
            // Only pixels whose alpha the marching pass lowered to 0xfe get the glow; the next
            // line restores full alpha everywhere, which removes the marks.
            if (glow[x] > 0.004f && (out[x] >> 24) == 0xfe)
                out[x] = add_light(out[x], color * glow[x]);
            out[x] |= 0xff000000u;
        }
    });
}

}  // namespace

ShadeLook shade_look(const Look& look)
{
    ShadeLook shading;
    for (std::size_t i = 0; i < look.palette.stops.size(); ++i)
        shading.palette[i] = look.palette.stops[i];
    shading.trap_scale = look.trap_scale;
    shading.trap_offset = look.trap_offset;
    shading.sky_top = look.sky_top;
    shading.sky_horizon = look.sky_horizon;
    shading.light = look.light;
    shading.fill = look.fill;
    shading.floor_color = look.floor_color;
    shading.fog = look.fog;
    shading.specular = look.specular;
    return shading;
}

// Uses fresh buffers, cannot be abandoned, and drops the result.
void render_ray_scene(const RayScene& scene, double seconds, FrameView frame, ThreadPool& pool,
                      MarchTileFn kernel)
{
    RayFrameBuffers buffers;
    render_ray_scene(scene, seconds, frame, pool, kernel, buffers);
}

bool render_ray_scene(const RayScene& scene, double seconds, FrameView frame, ThreadPool& pool,
                      MarchTileFn kernel, RayFrameBuffers& buffers,
                      const std::atomic<bool>* abandon, RenderProgress* progress)
{
    const int picture_height = frame.full_height();
    MarchSettings settings = settings_at(scene, seconds, frame.width, picture_height);
    // Shifting the centre by the sample offset sends each ray through the frame's sample point
    // within its pixel.
    settings.camera.center_x -= frame.sample_x;
    settings.camera.center_y -= frame.sample_y;
    // Any positive glow channel turns the halo on.
    const bool halo = scene.look.glow.x + scene.look.glow.y + scene.look.glow.z > 0.0f;
    // Tiles stay where the whole picture has them (a tile's rays start from
    // its cone); a band marches, beside its own rows, those the halo's blur
    // reaches, for their coverage alone.
    const int reach = halo && frame.is_band() ? halo_reach(picture_height) : 0;
    const int band_end = frame.first_row + frame.height;
    // reach is non-zero only for a band with a halo, since a whole picture's coverage already
    // holds every row. The top is rounded down to a multiple of kTileSize so tiles line up with
    // the whole picture's grid; tiles_y rounds the end up.
    const int marched_top = std::max(0, frame.first_row - reach) / kTileSize * kTileSize;
    const int marched_end = std::min(picture_height, band_end + reach);
    const int first_tile_row = marched_top / kTileSize;
    const int tiles_x = (frame.width + kTileSize - 1) / kTileSize;
    const int tiles_y = (marched_end + kTileSize - 1) / kTileSize - first_tile_row;
    const MarchPasses& passes = march_passes(kernel);
    const ShadeLook look = shade_look(scene.look);
    std::vector<float>& coverage = buffers.coverage;
    // Without a halo, no coverage is kept.
    fit_scratch(coverage, halo ? static_cast<std::size_t>(frame.width) *
                                     static_cast<std::size_t>(marched_end - marched_top)
                               : 0);
    // The tiles' cones first, a run of neighbouring tiles at a time, so that
    // they fill the lanes.
    const int tiles = tiles_x * tiles_y;
    std::vector<float>& starts = buffers.tile_starts;
    fit_scratch(starts, static_cast<std::size_t>(tiles));
    constexpr int kConeRun = 64;
    pool.parallel_for((tiles + kConeRun - 1) / kConeRun, [&](int run, unsigned) {
        // Relaxed checks only skip work early; the full loads after each pass decide the return.
        if (abandon && abandon->load(std::memory_order_relaxed)) return;
        const int first = run * kConeRun;
        // passes.cones counts tiles from the picture's first row, hence the offset of
        // first_tile_row * tiles_x.
        passes.cones(settings, tiles_x, first_tile_row * tiles_x + first,
                     std::min(kConeRun, tiles - first), starts.data() + first);
    });
    if (abandon && abandon->load()) return false;
    // Then runs of tiles along a row, which share their batches of shadow rays.
    const int runs_per_row = (tiles_x + kMaxTileRun - 1) / kMaxTileRun;
    if (progress) progress->start(runs_per_row * tiles_y);
    pool.parallel_for(runs_per_row * tiles_y, [&](int run, unsigned) {
        if (abandon && abandon->load(std::memory_order_relaxed)) return;
        // Run r covers tile row r / runs_per_row, from tile column (r % runs_per_row) *
        // kMaxTileRun, with up to kMaxTileRun tiles.
        const int column = (run % runs_per_row) * kMaxTileRun, row = run / runs_per_row;
        const int count = std::min(kMaxTileRun, tiles_x - column);
        std::array<SurfaceSample, kMaxTileRun * kTileSize * kTileSize> run_samples;
        const int top = (first_tile_row + row) * kTileSize;
        passes.run(settings, column * kTileSize, top, count, starts.data() + row * tiles_x + column,
                   run_samples.data());
        for (int in_run = 0; in_run < count; ++in_run) {
            const int x0 = (column + in_run) * kTileSize;
            const SurfaceSample* samples = run_samples.data() + in_run * kTileSize * kTileSize;
            const int width = std::min(kTileSize, frame.width - x0);
            // Bounds the tile's rows that lie in the band; a tile outside it gets an empty range
            // and is marched only for its coverage.
            const int rows_from = std::max(top, frame.first_row) - top,
                      rows_to = std::min(top + kTileSize, band_end) - top;
            std::array<std::uint32_t, kTileSize * kTileSize> colors;
            // colors is filled only when some row is in the band; otherwise out stays null and
            // colors is never read.
            if (rows_from < rows_to) passes.shade(settings, look, x0, top, samples, colors.data());
            // A tile can run past marched_end, because tiles_y rounds up, so those rows are
            // skipped.
            for (int y = 0; y < std::min(kTileSize, marched_end - top); ++y) {
                const bool in_band = y >= rows_from && y < rows_to;
                std::uint32_t* out = in_band ? frame.row(top + y - frame.first_row) + x0 : nullptr;
                for (int x = 0; x < width; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y * kTileSize + x);
                    const bool covered = samples[at].kind == SurfaceSample::kFractal;
                    if (halo)
                        coverage[static_cast<std::size_t>(top + y - marched_top) *
                                     static_cast<std::size_t>(frame.width) +
                                 static_cast<std::size_t>(x0 + x)] = covered ? 1.0f : 0.0f;
                    if (out == nullptr) continue;
                    // With a halo, the sky pixels' alpha is then lowered to 0xfe, and add_halo
                    // must run afterwards to restore it.
                    out[x] = colors[at];
                    // Sky pixels are marked in the alpha byte until the halo is added.
                    if (halo && !covered) out[x] &= 0xfeffffffu;
                }
            }
        }
        if (progress) progress->part_done();
    });
    if (abandon && abandon->load()) return false;
    if (halo)
        add_halo(frame, marched_top, marched_end - marched_top, buffers, pool, scene.look.glow);
    return true;
}

}  // namespace fractals
