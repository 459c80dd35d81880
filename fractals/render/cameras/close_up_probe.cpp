/*
 * Measures how much of a fractal's detail a camera keeps as the wheel brings it close and takes it
 * back. run_close_up builds the scene's camera, starts it on the path's view at time zero, and
 * drives zoom notches in and out through the same SceneCamera calls the windows make. At each end
 * it renders a finished still and reduces it with measure_picture, while acceptable judges a still
 * against the starting one by the share floors.
 */
#include "close_up_probe.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "scene_camera.h"
#include "still_picture.h"

namespace fractals {

namespace {

int luma(std::uint32_t pixel)
{
    const int r = static_cast<int>((pixel >> 16) & 0xff), g = static_cast<int>((pixel >> 8) & 0xff),
              b = static_cast<int>(pixel & 0xff);
    // Weights 2:5:1 sum to 8, so pure green 0x00ff00 gives 5 * 255 / 8 = 159 and white gives 255.
    return (2 * r + 5 * g + b) / 8;
}

PictureMeasure still_measure(Renderer& renderer, int scene, const OrbitView& view, int width,
                             int height)
{
    const auto pixels =
        render_still_picture(renderer, scene, 0.0, &view, width, height, [](double) {});
    return measure_picture(pixels, width, height);
}

// How far the eye is from what it looks at, in the scene's own terms.
float eye_clearance(const SceneCamera& camera)
{
    return camera.clearance(camera.view().eye());
}

}  // namespace

PictureMeasure measure_picture(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    PictureMeasure m;
    // Too small a frame or too few pixels yields the zero measure.
    if (width < 2 || height < 2 || pixels.size() < static_cast<std::size_t>(width * height))
        return m;
    std::array<int, 256> counts{};
    long long steps = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int here = luma(pixels[static_cast<std::size_t>(y * width + x)]);
            ++counts[static_cast<std::size_t>(here)];
            if (x + 1 < width)
                steps += std::abs(here - luma(pixels[static_cast<std::size_t>(y * width + x + 1)]));
            if (y + 1 < height)
                steps +=
                    std::abs(here - luma(pixels[static_cast<std::size_t>((y + 1) * width + x)]));
        }
    }
    // Each pixel adds up to two steps, right and down, so this is close to the mean step per
    // neighbour pair.
    m.edge_energy = static_cast<double>(steps) / (2.0 * width * height);
    // For 640 by 480 a level needs 307200 / 2000 = 153 pixels to count; tiny frames still need
    // two.
    const int noticeable = std::max(2, width * height / 2000);
    for (int n : counts) m.histogram_width += n >= noticeable ? 1 : 0;
    return m;
}

bool acceptable(const PictureMeasure& still, const PictureMeasure& start)
{
    return still.edge_energy >= start.edge_energy * kEdgeFloorShare &&
           still.histogram_width >= start.histogram_width * kHistogramFloorShare;
}

CloseUpRun run_close_up(Renderer& renderer, int scene, float x_share, float y_share, int clicks,
                        int width, int height)
{
    CloseUpRun run;
    const auto camera = scene_camera(scene_at(scene), renderer);
    const OrbitView start = camera->path_at(0.0);
    camera->grab(start);
    run.start = still_measure(renderer, scene, start, width, height);
    // Clearance is read from the camera's own measure, so start and closest compare how near the
    // notches got.
    run.start_clearance = eye_clearance(*camera);
    const float x = x_share * static_cast<float>(width), y = y_share * static_cast<float>(height);
    // The cursor stays on one pixel for every notch; zoom returns true for each notch it refused.
    for (int i = 0; i < clicks; ++i)
        run.refused_at_limit += camera->zoom(1.0f, x, y, width, height) ? 1 : 0;
    run.closest = still_measure(renderer, scene, camera->view(), width, height);
    run.closest_clearance = eye_clearance(*camera);
    // As many notches back, so the back still can be set against the start.
    for (int i = 0; i < clicks; ++i) camera->zoom(-1.0f, x, y, width, height);
    run.back = still_measure(renderer, scene, camera->view(), width, height);
    return run;
}

}  // namespace fractals
