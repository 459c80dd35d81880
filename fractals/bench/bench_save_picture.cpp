// Saving a picture: the time and peak memory of drawing one with four samples
// a pixel at each size offered, whole and band by band, and the window's frame rate meanwhile with
// the saver at the window's priority and below it, taking turns in one run.
// Linux only: each picture is drawn in a child process of its own so that its
// peak memory is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "catalog.h"
#include "picture_sizes.h"
#include "still_picture.h"
#include "thread_priority.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Measure {
    double seconds;
    long peak_mb;
};

// Draws the picture in a child process, whole or band by band as a PNG is
// saved; its time and peak memory.
Measure measure_picture(int scene, fractals::PictureSize size, bool in_bands)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        fractals::Renderer renderer;
        const auto start = Clock::now();
        if (in_bands) {
            fractals::render_still_picture_in_bands(
                renderer, scene, 3.0, nullptr, size.width, size.height,
                fractals::still_band_rows(size.height), [](double) {},
                [](const std::uint32_t*, int, int) { return true; });
        } else {
            fractals::render_still_picture(renderer, scene, 3.0, nullptr, size.width, size.height,
                                           [](double) {});
        }
        const double seconds = seconds_since(start);
        (void)!write(pipe_ends[1], &seconds, sizeof seconds);
        _exit(0);
    }
    close(pipe_ends[1]);
    double seconds = 0.0;
    (void)!read(pipe_ends[0], &seconds, sizeof seconds);
    close(pipe_ends[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {seconds, usage.ru_maxrss / 1024};
}

// A window's frames at 640 x 480 while a 3840 x 2160 picture is saved.
void measure_window_while_saving(bool lowered)
{
    fractals::Renderer window;
    std::vector<std::uint32_t> pixels(640 * 480);
    std::atomic<bool> saving{true};
    double save_seconds = 0.0;
    std::thread saver([&] {
        if (lowered) fractals::lower_this_thread_priority();
        const auto start = Clock::now();
        fractals::Renderer renderer;
        fractals::render_still_picture(renderer, 0, 3.0, nullptr, 3840, 2160, [](double) {});
        save_seconds = seconds_since(start);
        saving = false;
    });
    int frames = 0;
    double worst = 0.0;
    const auto start = Clock::now();
    while (saving) {
        const auto frame_start = Clock::now();
        window.render(fractals::Scene::kBulb, 3.0 + frames * 0.03, {pixels.data(), 640, 480, 640});
        worst = std::max(worst, seconds_since(frame_start));
        ++frames;
    }
    const double elapsed = seconds_since(start);
    saver.join();
    std::printf("| %s | %.1f | %.1f | %.0f |\n", lowered ? "below the window" : "the window's",
                save_seconds, frames / elapsed, worst * 1000.0);
}

}  // namespace

int main()
{
    std::printf(
        "| fractal | size | whole: seconds | peak MB | in bands: seconds | peak MB |\n"
        "|---|---|---|---|---|---|\n");
    // One fractal of each renderer.
    for (const fractals::SceneRenderer drawn_by :
         {fractals::SceneRenderer::kMarched, fractals::SceneRenderer::kPointCloud,
          fractals::SceneRenderer::kLandscape}) {
        const int scene = fractals::scene_number(fractals::scenes_drawn_by(drawn_by).front());
        for (const fractals::PictureSize size : fractals::picture_sizes({640, 480})) {
            const Measure whole = measure_picture(scene, size, false);
            const Measure bands = measure_picture(scene, size, true);
            std::printf("| %s | %d x %d | %.2f | %ld | %.2f | %ld |\n",
                        std::string(fractals::scene_info(scene).title).c_str(), size.width,
                        size.height, whole.seconds, whole.peak_mb, bands.seconds, bands.peak_mb);
        }
    }
    std::printf(
        "\nFractal Ulbo at 640 x 480 in the window while 3840 x 2160 is saved\n\n"
        "| saver's priority | save s | window frames/s | worst frame ms |\n|---|---|---|---|\n");
    for (int round = 0; round < 4; ++round) measure_window_while_saving(round % 2 == 1);
    return 0;
}
