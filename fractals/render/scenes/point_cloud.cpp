#include "point_cloud.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "camera.h"
#include "point_projection.h"
#include "scratch.h"

namespace fractals {

namespace {

constexpr int kTrajectories = 32;
// Points are handed out to the threads this many at a time: a thread kept
// waiting for a core leaves its share to the others.
constexpr std::size_t kPointsPerShare = std::size_t{1} << 16;
// The fixed-point unit of SplatBuffers: weights are at most 1.5, so a pixel
// sums over five million points before it overflows.
constexpr float kSumScale = 512.0f;

// Lorenz's system with the classic sigma 10, rho 28, beta 8/3.
Vec3 lorenz(Vec3 p)
{
    return {10.0f * (p.y - p.x), p.x * (28.0f - p.z) - p.y, p.x * p.y - (8.0f / 3.0f) * p.z};
}

Vec3 midpoint_step(Vec3 p, float dt)
{
    const Vec3 half = p + lorenz(p) * (0.5f * dt);
    return p + lorenz(half) * dt;
}

}  // namespace

Look attractor_look()
{
    Look look;
    look.palette = Palette{{Vec3{0.02f, 0.15f, 0.6f}, Vec3{0.1f, 0.6f, 0.9f},
                            Vec3{1.0f, 0.55f, 0.15f}, Vec3{1.0f, 0.95f, 0.8f}}};
    look.sky_top = {0.0f, 0.0f, 0.01f};
    look.sky_horizon = {0.015f, 0.01f, 0.04f};
    return look;
}

PointCloud make_attractor(std::size_t count, ThreadPool& pool)
{
    PointCloud cloud;
    cloud.x.resize(count);
    cloud.y.resize(count);
    cloud.z.resize(count);
    cloud.hue.resize(count);
    const auto fixed = [](float v) {
        return static_cast<std::int16_t>(std::clamp(v / PointCloud::kUnit, -32767.0f, 32767.0f));
    };
    const std::size_t per_track = (count + kTrajectories - 1) / kTrajectories;
    pool.parallel_for(kTrajectories, [&](int track, unsigned) {
        const std::size_t begin = static_cast<std::size_t>(track) * per_track;
        const std::size_t end = std::min(count, begin + per_track);
        const float dt = 0.0025f;
        Vec3 p{1.0f + 0.1f * static_cast<float>(track), 1.0f, 20.0f};
        for (int i = 0; i < 2000; ++i) p = midpoint_step(p, dt);  // settle onto the attractor
        for (std::size_t i = begin; i < end; ++i) {
            const Vec3 next = midpoint_step(p, dt);
            const float speed = length(next - p) / dt;
            p = next;
            // Lorenz's z is up; centre the wings round the origin.
            cloud.x[i] = fixed(p.x * 0.05f);
            cloud.y[i] = fixed((p.z - 24.0f) * 0.05f);
            cloud.z[i] = fixed(p.y * 0.05f);
            cloud.hue[i] = static_cast<std::uint16_t>(std::min(speed / 180.0f, 1.0f) * 65535.0f);
        }
    });
    return cloud;
}

Camera cloud_camera(const OrbitView& seen, const FrameView& frame)
{
    Camera cam = orbit(seen.target, seen.distance, seen.azimuth, seen.elevation,
                       cloud_orbit().field_of_view, frame.width, frame.full_height());
    cam.center_x -= frame.sample_x;
    cam.center_y -= frame.sample_y;
    return cam;
}

std::size_t render_point_cloud(const PointCloud& cloud, double seconds, FrameView frame,
                               ThreadPool& pool)
{
    SplatBuffers buffers;
    return render_point_cloud(cloud, seconds, frame, pool, buffers);
}

std::size_t render_point_cloud(const PointCloud& cloud, double seconds, FrameView frame,
                               ThreadPool& pool, SplatBuffers& buffers, bool allow_simd,
                               const OrbitView* view)
{
    const int width = frame.width, height = frame.full_height();
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Only the band's rows are kept; a point's place is its place in the whole picture.
    const std::ptrdiff_t band_start = static_cast<std::ptrdiff_t>(frame.first_row) * width;
    const std::size_t band_pixels =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(frame.height);
    const unsigned threads = pool.size();
    buffers.sums.resize(threads);

    const Camera cam = cloud_camera(view != nullptr ? *view : cloud_orbit().at(seconds), frame);
    const Vec3 fwd = cam.forward;
    const float pixel = cam.pixel_angle;
    const Vec3 right = cam.right * (1.0f / (pixel * pixel));  // dot with it gives pixels at depth 1
    const Vec3 down = cam.down * (1.0f / (pixel * pixel));
    const float eye_f = dot(cam.eye, fwd), eye_r = dot(cam.eye, right), eye_d = dot(cam.eye, down);

    // Each thread splats shares of the cloud into its own sums as it comes
    // for them: batches are projected eight points at a time, then scattered.
    const std::size_t count = cloud.size();
    const std::size_t shares = (count + kPointsPerShare - 1) / kPointsPerShare;
    std::atomic<std::size_t> next_share{0};
    const float unit = PointCloud::kUnit;
    const Projection projection{fwd.x * unit,   fwd.y * unit,   fwd.z * unit,   eye_f,
                                right.x * unit, right.y * unit, right.z * unit, eye_r,
                                down.x * unit,  down.y * unit,  down.z * unit,  eye_d,
                                cam.center_x,   cam.center_y,   width,          height};
    const ProjectFn project = project_points_kernel(allow_simd);
    pool.run_on_all([&](unsigned thread) {
        std::vector<std::uint32_t>& sums = buffers.sums[thread];
        fit_scratch(sums, 2 * band_pixels);
        constexpr int kBatch = 512;
        std::int32_t index[kBatch];
        float weight[kBatch], hue[kBatch];
        for (std::size_t share = next_share++; share < shares; share = next_share++) {
            const std::size_t begin = share * kPointsPerShare,
                              end = std::min(count, begin + kPointsPerShare);
            for (std::size_t first = begin; first < end; first += kBatch) {
                const int n = static_cast<int>(std::min<std::size_t>(kBatch, end - first));
                project(projection, cloud.x.data() + first, cloud.y.data() + first,
                        cloud.z.data() + first, cloud.hue.data() + first, n, index, weight, hue);
                for (int k = 0; k < n; ++k) {
                    if (index[k] < 0) continue;
                    const auto at = static_cast<std::size_t>(index[k] - band_start);
                    if (at >= band_pixels) continue;
                    sums[2 * at] += static_cast<std::uint32_t>(weight[k] * kSumScale + 0.5f);
                    sums[2 * at + 1] += static_cast<std::uint32_t>(hue[k] * kSumScale + 0.5f);
                }
            }
        }
    });

    const Look look = attractor_look();
    // Exposure so that a frame of any size looks alike for the same cloud.
    const float exposure =
        0.25f * static_cast<float>(pixels) / static_cast<float>(std::max<std::size_t>(count, 1));
    pool.parallel_for(frame.height, [&](int y, unsigned) {
        std::uint32_t* out = frame.row(y);
        const float fy = static_cast<float>(frame.first_row + y) / static_cast<float>(height);
        const Vec3 background = mix(look.sky_top, look.sky_horizon, fy);
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const std::size_t at = 2 * (row + static_cast<std::size_t>(x));
            std::uint32_t weight_sum = 0, hue_sum = 0;
            for (std::vector<std::uint32_t>& sums : buffers.sums) {
                // A point weighs something: a pixel no point reached is left as it is.
                if (sums[at] == 0) continue;
                weight_sum += sums[at];
                hue_sum += sums[at + 1];
                sums[at] = 0;
                sums[at + 1] = 0;
            }
            if (weight_sum == 0) {
                out[x] = to_pixel(background);
                continue;
            }
            const float d = static_cast<float>(weight_sum) * (1.0f / kSumScale);
            const float brightness = 1.0f - std::exp(-d * exposure);
            const float hue = static_cast<float>(hue_sum) / static_cast<float>(weight_sum);
            const Vec3 color = look.palette.at(hue * 0.85f + brightness * 0.3f);
            out[x] = to_pixel(background + color * (brightness * 1.2f));
        }
    });
    return count;
}

}  // namespace fractals
