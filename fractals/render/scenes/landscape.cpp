/*
 * Builds an island heightmap from layered value noise, bakes its lighting into one packed colour
 * per grid cell, and draws it with a column-by-column height-field marcher. make_landscape runs
 * three row-parallel passes in turn: heights, then a sweep from the +x side that records hard
 * shadows, then normals, ring occlusion, albedo and lighting packed into Landscape::color. Each
 * pass reads what the one before it wrote. render_landscape reads only those heights and colours,
 * from a camera given by island_path or by the caller's view and shifted by island_projection;
 * rows left uncovered in a column take sky_color.
 */
#include "landscape.h"

#include <algorithm>
#include <cmath>

#include "look.h"
#include "vec3.h"

namespace fractals {

namespace {

// Left unnormalised: the shadow sweep uses its y over x, 0.45 / 0.8 = 0.5625, as the horizon's
// drop per cell, while lighting normalises it.
constexpr Vec3 kSunDirection = kLandscapeSun;

float lattice_value(int x, int y)
{
    auto h =
        static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u;
    h = (h ^ (h >> 13)) * 0x5bd1e995u;
    h ^= h >> 15;
    // Hashes the integer corner, so a corner always gets the same value, then maps the low 16 bits
    // to -1..1: 0 gives -1 and 65535 gives 1.
    return static_cast<float>(h & 0xffffu) * (2.0f / 65535.0f) - 1.0f;
}

// Value noise with its gradient: x is the value, y and z the derivatives.
Vec3 noise_with_gradient(float px, float py)
{
    const float fx = std::floor(px), fy = std::floor(py);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float ux0 = px - fx, uy0 = py - fy;
    // Smoothstep weights 3u^2 - 2u^3 and, on the next line, their derivative 6u(1 - u), which is
    // zero at both cell edges so the gradient stays continuous; u = 0.5 gives weight 0.5 and
    // derivative 1.5.
    const float ux = ux0 * ux0 * (3.0f - 2.0f * ux0), uy = uy0 * uy0 * (3.0f - 2.0f * uy0);
    const float dux = 6.0f * ux0 * (1.0f - ux0), duy = 6.0f * uy0 * (1.0f - uy0);
    const float a = lattice_value(ix, iy), b = lattice_value(ix + 1, iy);
    const float c = lattice_value(ix, iy + 1), d = lattice_value(ix + 1, iy + 1);
    // Cross term of the blend a + (b-a)u + (c-a)v + k·u·v, whose partial derivatives times the
    // smoothstep derivatives are the y and z returned.
    const float k = a - b - c + d;
    return {a + (b - a) * ux + (c - a) * uy + k * ux * uy, dux * ((b - a) + k * uy),
            duy * ((c - a) + k * ux)};
}

// Sum of octaves where steep slopes damp the finer ones: smooth valleys, sharp ridges.
float eroded_noise(float px, float py)
{
    // gx and gy accumulate every octave's derivatives, so each octave is damped by the slope built
    // up by all coarser ones.
    float sum = 0.0f, amplitude = 1.0f, gx = 0.0f, gy = 0.0f;
    for (int octave = 0; octave < 8; ++octave) {
        const Vec3 n = noise_with_gradient(px, py);
        gx += n.y;
        gy += n.z;
        // A summed gradient of (1, 1) divides this octave by 3; on flat ground the divisor stays
        // near 1 and the detail is kept.
        sum += amplitude * n.x / (1.0f + gx * gx + gy * gy);
        // Amplitudes run 1, 0.5, ..., 1/128 over the eight octaves, so the sum stays within about
        // -2..2.
        amplitude *= 0.5f;
        // Turn each octave a little so the lattice never lines up.
        const float rx = 1.6f * px - 1.2f * py, ry = 1.2f * px + 1.6f * py;
        // The matrix (1.6, -1.2; 1.2, 1.6) scales by exactly 2, doubling the frequency each
        // octave; the offsets move the origin off the previous octave's lattice point.
        px = rx + 17.0f;
        py = ry - 5.0f;
    }
    return sum;
}

// Grain about as fine as the grid and finer, for ground seen from close by:
// a brightness factor about one, of three octaves of value noise a cell, a
// quarter and a sixteenth of a cell across.
float ground_grain(float x, float z)
{
    const float cell = noise_with_gradient(x * 1.3f - 11.0f, z * 1.3f + 5.0f).x;
    const float coarse = noise_with_gradient(x * 4.0f, z * 4.0f).x;
    const float fine = noise_with_gradient(x * 16.0f + 7.0f, z * 16.0f - 3.0f).x;
    // The weights add to 1, so the raw factor lies in 0..2; the floor of 0.2 keeps the darkest
    // grain from blacking out the ground.
    return std::max(0.2f, 1.0f + 0.45f * cell + 0.35f * coarse + 0.2f * fine);
}

// Ground nearer than this shows grain, fully from half of it.
constexpr float kGrainDepth = 24.0f;

std::uint32_t pack_color(Vec3 c)
{
    const auto channel = [](float v) {
        // Values above 1 saturate at 255 and the +0.5 rounds, so 0.5 packs to 128; the top byte
        // stays zero.
        return static_cast<std::uint32_t>(std::min(v, 1.0f) * 255.0f + 0.5f);
    };
    return (channel(c.x) << 16) | (channel(c.y) << 8) | channel(c.z);
}

Vec3 unpack_color(std::uint32_t c)
{
    constexpr float scale = 1.0f / 255.0f;
    return {static_cast<float>((c >> 16) & 0xff) * scale,
            static_cast<float>((c >> 8) & 0xff) * scale, static_cast<float>(c & 0xff) * scale};
}

Vec3 ground_albedo(float height, float slope, float sea_level)
{
    const Vec3 sand{0.55f, 0.48f, 0.33f}, grass{0.13f, 0.28f, 0.07f}, forest{0.06f, 0.15f, 0.05f};
    const Vec3 rock{0.3f, 0.26f, 0.22f}, snow{0.9f, 0.92f, 0.95f};
    const float above = height - sea_level;
    // Each mix overrides the last: grass turns to forest between 12 and 32 above sea level, then
    // sand covers the first unit and fades out by 4.
    Vec3 c = mix(grass, forest, clamp01((above - 12.0f) / 20.0f));
    c = mix(sand, c, clamp01((above - 1.0f) / 3.0f));
    c = mix(c, rock, clamp01((slope - 0.55f) * 4.0f));
    // Snow needs both height and flatness: at 75 above sea with slope 0.3, its weight is 0.5 × 1 =
    // 0.5.
    c = mix(c, snow, clamp01((above - 70.0f) / 10.0f) * clamp01((0.85f - slope) * 4.0f));
    return c;
}

}  // namespace

Look landscape_look()
{
    Look look;
    look.sky_top = {0.05f, 0.16f, 0.5f};
    look.sky_horizon = {0.55f, 0.66f, 0.82f};
    look.light = {1.0f, 0.85f, 0.65f};
    return look;
}

float Landscape::height_at(float x, float z) const
{
    // Written as a negation so a NaN coordinate also takes the outside value; the bounds are
    // strict because the blend reads the next column and row, so x == size - 1 counts as outside.
    if (!(x >= 0.0f && z >= 0.0f && x < static_cast<float>(size - 1) &&
          z < static_cast<float>(size - 1))) {
        // Ten units under sea level, which both marchers clamp up to the water surface.
        return sea_level - 10.0f;
    }
    const int ix = static_cast<int>(x), iz = static_cast<int>(z);
    const float fx = x - static_cast<float>(ix), fz = z - static_cast<float>(iz);
    const float* row =
        height.data() + static_cast<std::size_t>(iz) * static_cast<std::size_t>(size) + ix;
    const float top = row[0] + (row[1] - row[0]) * fx;
    const float bottom = row[size] + (row[size + 1] - row[size]) * fx;
    return top + (bottom - top) * fz;
}

Landscape make_landscape(int size, ThreadPool& pool)
{
    Landscape land;
    land.size = size;
    land.sea_level = 0.0f;
    const std::size_t cells = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    land.height.resize(cells);
    land.color.resize(cells);
    const float half = static_cast<float>(size) * 0.5f;
    // Six lattice cells across the grid whatever its size, so a larger grid adds resolution rather
    // than more hills.
    const float frequency = 6.0f / static_cast<float>(size);
    pool.parallel_for(size, [&](int z, unsigned) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) - half) / half,
                        dz = (static_cast<float>(z) - half) / half;
            const float r2 = dx * dx + dz * dz;
            // Positive inside r2 < 1/1.3, about 0.88 of the half-width, and negative beyond, which
            // lifts the middle and sinks the corners.
            const float island = 1.0f - r2 * 1.3f;
            const float peak = std::exp(-r2 * 12.0f);  // the mountain the camera circles
            const float n = eroded_noise(static_cast<float>(x) * frequency + 3.1f,
                                         static_cast<float>(z) * frequency - 7.7f);
            // At the centre this gives 33n + 88; at a corner r2 = 2, island is -1.6, max zeroes
            // the noise term, peak is about e^-24, and the height is -40 - 18 = -58.
            land.height[static_cast<std::size_t>(z) * static_cast<std::size_t>(size) +
                        static_cast<std::size_t>(x)] =
                (n * 0.55f + 0.35f) * 60.0f * std::max(island, 0.0f) + 60.0f * peak +
                25.0f * island - 18.0f;
        }
    });

    // Hard shadows: walking each row from the sunny side, the horizon drops by
    // the sun's slope every cell; cells below it are in shadow.
    const float sun_slope = kSunDirection.y / kSunDirection.x;
    std::vector<float> shade(cells, 1.0f);
    pool.parallel_for(size, [&](int z, unsigned) {
        const float* row =
            land.height.data() + static_cast<std::size_t>(z) * static_cast<std::size_t>(size);
        float* shade_row =
            shade.data() + static_cast<std::size_t>(z) * static_cast<std::size_t>(size);
        // Starts far below any terrain, so the first cell on the sunny side is always lit.
        float horizon = -1e9f;
        // Walks from high x to low because the sun stands over +x; each step lowers the horizon by
        // sun_slope.
        for (int x = size - 1; x >= 0; --x) {
            horizon -= sun_slope;
            // Water counts at sea level, so shadows fall on the sea surface rather than the sea
            // floor.
            const float h = std::max(row[x], land.sea_level);
            // Soft over two units: a cell level with the horizon gets 1, one unit under gets 0.5,
            // two or more under get 0.
            shade_row[x] = clamp01((h - horizon) * 0.5f + 1.0f);
            horizon = std::max(horizon, h);
        }
    });

    const Look look = landscape_look();
    const Vec3 sun = normalize(kSunDirection);
    pool.parallel_for(size, [&](int z, unsigned) {
        for (int x = 0; x < size; ++x) {
            const std::size_t at = static_cast<std::size_t>(z) * static_cast<std::size_t>(size) +
                                   static_cast<std::size_t>(x);
            const auto xf = static_cast<float>(x), zf = static_cast<float>(z);
            const float h = land.height[at];
            Vec3 color;
            if (h < land.sea_level) {
                const float depth = land.sea_level - h;
                const Vec3 shallow{0.05f, 0.28f, 0.32f}, deep{0.01f, 0.05f, 0.14f};
                // Colour deepens over the first 12 units of depth; shadow dims the water to no
                // less than 0.6.
                color = mix(shallow, deep, clamp01(depth / 12.0f)) * (0.6f + 0.4f * shade[at]);
            } else {
                // Central differences span two cells, hence the 2 in the normal: a 45-degree slope
                // gives hx = 2 and n.y ≈ 0.707.
                const float hx = land.height_at(xf + 1.0f, zf) - land.height_at(xf - 1.0f, zf);
                const float hz = land.height_at(xf, zf + 1.0f) - land.height_at(xf, zf - 1.0f);
                const Vec3 n = normalize(Vec3{-hx, 2.0f, -hz});
                // 0 when flat and about 0.29 at 45 degrees, which ground_albedo sees as 0.64 after
                // the 2.2 scale, partly rock.
                const float slope = 1.0f - n.y;
                // Occlusion: how far the cell sits below the mean of a ring round it.
                float ring = 0.0f;
                // Eight samples 45 degrees apart, six cells out; samples off the grid read 10
                // under sea level and count as low neighbours.
                for (int k = 0; k < 8; ++k) {
                    const float angle = static_cast<float>(k) * 0.785398f;
                    ring +=
                        land.height_at(xf + 6.0f * std::cos(angle), zf + 6.0f * std::sin(angle));
                }
                // Each unit the ring's mean stands above the cell costs 0.08: a cell 5 units below
                // it gets 0.6, and ridges clamp to 1.
                const float occlusion = clamp01(1.0f - (ring / 8.0f - h) * 0.08f);
                const float diffuse = std::max(dot(n, sun), 0.0f) * shade[at];
                const Vec3 albedo = ground_albedo(h, slope * 2.2f, land.sea_level);
                color = albedo * (look.light * (1.6f * diffuse) +
                                  look.sky_top * (0.9f * occlusion * (0.5f + 0.5f * n.y)));
            }
            land.color[at] = pack_color(color);
        }
    });
    return land;
}

FlyView island_path(const Landscape& land, double seconds)
{
    const float center = static_cast<float>(land.size) * 0.5f;
    const float angle = static_cast<float>(seconds) * kIslandTurnRate + 2.2f;
    const float orbit_radius = static_cast<float>(land.size) * 0.36f;
    const float cam_x = center + std::cos(angle) * orbit_radius,
                cam_z = center + std::sin(angle) * orbit_radius;
    // Look past the peak a little, so the camera glides round it.
    const float yaw = angle + 3.14159265f + 0.35f;
    const float dir_x = std::cos(yaw), dir_z = std::sin(yaw);
    float ground = 0.0f;
    // Nine samples along the view line, from 32 units behind to 32 ahead; starting at 0 keeps the
    // camera at least 45 up over the sea.
    for (int k = -4; k <= 4; ++k) {
        ground = std::max(ground, land.height_at(cam_x + dir_x * static_cast<float>(k) * 8.0f,
                                                 cam_z + dir_z * static_cast<float>(k) * 8.0f));
    }
    // A little downwards: the horizon at 0.38 of the frame's height.
    return {{cam_x, ground + 45.0f, cam_z}, yaw, std::atan(-0.12f / 0.9f)};
}

FlyProjection island_projection(const FlyView& view, const FrameView& frame)
{
    FlyProjection camera = fly_projection(view, frame.width, frame.full_height());
    // The picture moves against the sample: the same for every band of it.
    camera.centre_x -= frame.sample_x;
    camera.horizon -= frame.sample_y;
    return camera;
}

void render_landscape(const Landscape& land, double seconds, FrameView frame, ThreadPool& pool,
                      const FlyView* view)
{
    const Look look = landscape_look();
    const FlyProjection camera =
        island_projection(view != nullptr ? *view : island_path(land, seconds), frame);
    // Rows are counted in the whole picture; only the band's are written.
    const int band_top = frame.first_row, band_end = frame.first_row + frame.height;
    const auto band_row = [&](int y) { return frame.row(y - band_top); };
    const float cam_x = camera.eye.x, cam_y = camera.eye.y, cam_z = camera.eye.z;
    const float dir_x = camera.ahead.x, dir_z = camera.ahead.z;
    const float focal = camera.focal;
    const float horizon = camera.horizon;
    // Rays stop at 1.1 grid widths, where fog_density brings fog to 1 - e^-0.9, about 0.59.
    const float far = static_cast<float>(land.size) * 1.1f;
    const float fog_density = 0.9f / far;
    const Vec3 haze = look.sky_horizon * 0.95f;
    const Vec3 sun = normalize(kSunDirection);

    // Columns are independent; each thread takes batches of them.
    const int batch = 16;
    // One task per 16 columns, rounded up: a width of 100 gives 7 tasks, the last with 4 columns.
    pool.parallel_for((frame.width + batch - 1) / batch, [&](int b, unsigned) {
        for (int column = b * batch; column < std::min(frame.width, (b + 1) * batch); ++column) {
            const float lateral = (static_cast<float>(column) + 0.5f - camera.centre_x) / focal;
            // Step along forward depth; the ray's ground direction is forward + lateral * right.
            const float step_x = dir_x - dir_z * lateral, step_z = dir_z + dir_x * lateral;
            // Rows grow downwards, so lowest is the highest row drawn so far; nearer terrain hides
            // everything below it.
            int lowest = frame.full_height();  // first row not yet drawn, from the bottom
            float depth = 2.0f;
            // Ends at far, or once the column is filled up to the band's top. The step min(0.05 +
            // 0.008d, 0.4 + 0.004d) is 0.066 at depth 2, and its second term takes over beyond
            // depth 87.5.
            while (depth < far && lowest > band_top) {
                const float x = cam_x + step_x * depth, z = cam_z + step_z * depth;
                const float h = std::max(land.height_at(x, z), land.sea_level);
                // Higher ground lands on a smaller row; ground level with the eye lands on the
                // horizon row.
                const float screen_y = horizon + (cam_y - h) * focal / depth;
                const int top = std::max(0, static_cast<int>(screen_y));
                // Only ground rising above everything nearer in this column shows, and only its
                // rows from top to lowest are new.
                if (top < lowest) {
                    Vec3 color{0.0f, 0.0f, 0.0f};
                    if (x >= 0.0f && z >= 0.0f && x < static_cast<float>(land.size - 1) &&
                        z < static_cast<float>(land.size - 1)) {
                        const int ix = static_cast<int>(x), iz = static_cast<int>(z);
                        const float fx = x - static_cast<float>(ix),
                                    fz = z - static_cast<float>(iz);
                        const std::uint32_t* c =
                            land.color.data() +
                            static_cast<std::size_t>(iz) * static_cast<std::size_t>(land.size) + ix;
                        const Vec3 c0 = mix(unpack_color(c[0]), unpack_color(c[1]), fx);
                        const Vec3 c1 =
                            mix(unpack_color(c[land.size]), unpack_color(c[land.size + 1]), fx);
                        color = mix(c0, c1, fz);
                        if (depth < kGrainDepth) {
                            // near is 1 up to depth 12 and falls to 0 at 24: depth 18 gives 0.5,
                            // half the grain.
                            const float near = std::min(2.0f - depth * (2.0f / kGrainDepth), 1.0f);
                            color = color * (1.0f + (ground_grain(x, z) - 1.0f) * near);
                        }
                    } else {
                        color = Vec3{0.01f, 0.05f, 0.14f};
                    }
                    const float fog = 1.0f - std::exp(-depth * fog_density);
                    const std::uint32_t pixel = to_pixel(mix(color, haze, fog));
                    for (int y = std::max(top, band_top); y < std::min(lowest, band_end); ++y)
                        band_row(y)[column] = pixel;
                    lowest = top;
                }
                // Finer near the eye, where a camera flown low would see
                // each step as a band.
                depth += std::min(0.05f + depth * 0.008f, 0.4f + depth * 0.004f);
            }
            // Rows left above the terrain within the band are sky, looking along this column's
            // step direction tilted by the row's offset from the horizon.
            for (int y = band_top; y < std::min(lowest, band_end); ++y) {
                const float up = (horizon - static_cast<float>(y)) / focal;
                const Vec3 dir = normalize(Vec3{step_x, up, step_z});
                band_row(y)[column] = to_pixel(sky_color(look, dir, sun));
            }
        }
    });
}

}  // namespace fractals
