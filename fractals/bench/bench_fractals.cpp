// Prints how fast each fractal renders: milliseconds per frame at two sizes on
// the chosen number of threads, point throughput of the cloud, and the time
// from switching fractal to its first frame. With --write DIR it also saves
// one 640x480 frame of each as a PPM picture.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#if defined(FRACTALS_BENCH_GPU)
#include "bench_gpu.h"
#endif
#include "catalog.h"
#include "frame_loop.h"
#include "march.h"
#include "ray_renderer.h"
#include "renderer.h"
#include "thread_pool.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the whole process, all threads: it hardly grows when other
// programs compete for the cores, unlike the time on the clock.
double process_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

std::string load_average()
{
    std::string text = "unknown\n";
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, file) != nullptr) text = line;
        std::fclose(file);
    }
    return text;
}

struct Image {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Image(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    {}
    fractals::FrameView view() { return {pixels.data(), width, height, width}; }
};

struct Timing {
    double median, best;
};

// Frames along the camera's orbit. The best of them shows the cost when no
// other program competes for the cores; the median is what a viewer sees.
Timing frame_ms(fractals::Renderer& renderer, fractals::Scene scene, int width, int height,
                int frames, bool still = false)
{
    Image image(width, height);
    renderer.render(scene, 0.0,
                    image.view());  // warm caches and wait for data built in the background
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        renderer.render(scene, still ? 0.0 : 1.0 + i * 0.7, image.view());
        times.push_back(milliseconds_since(start));
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

// The frame loop as a window drives it: milliseconds from a resize to the
// first frame drawn for the new size.
struct ResizeStep {
    int width, height;
};

double wait_for_frame_ms(fractals::FrameLoop& loop, Clock::time_point since,
                         const std::function<bool(const fractals::Frame&)>& wanted)
{
    for (;;) {
        bool done = false;
        loop.with_front_frame([&](const fractals::Frame& frame) { done = wanted(frame); });
        if (done) return milliseconds_since(since);
        if (milliseconds_since(since) > 20000.0) return -1.0;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void print_resize_latency(unsigned threads)
{
    std::printf(
        "\nresize to first frame of the new size (frame loop, Ulbo, one second at each size):\n");
    fractals::FrameLoop loop(
        0, [] {}, threads);
    const ResizeStep steps[] = {{64, 48},   {4000, 3000}, {640, 480}, {8000, 6000},
                                {640, 480}, {1920, 1080}, {640, 480}};
    for (const ResizeStep step : steps) {
        const auto start = Clock::now();
        loop.resize(step.width, step.height);
        const double ms = wait_for_frame_ms(loop, start, [&](const fractals::Frame& frame) {
            return frame.target_width == step.width && frame.target_height == step.height;
        });
        int drawn_width = 0, drawn_height = 0;
        loop.with_front_frame([&](const fractals::Frame& frame) {
            drawn_width = frame.width;
            drawn_height = frame.height;
        });
        std::this_thread::sleep_for(std::chrono::seconds(1));
        int settled_width = 0, settled_height = 0;
        loop.with_front_frame([&](const fractals::Frame& frame) {
            settled_width = frame.width;
            settled_height = frame.height;
        });
        std::printf("  -> %4dx%-4d %6.1f ms, drawn at %dx%d, after a second %dx%d\n", step.width,
                    step.height, ms, drawn_width, drawn_height, settled_width, settled_height);
    }
    const auto start = Clock::now();
    loop.set_scene(1);
    std::printf("  key press at 640x480: %.1f ms\n",
                wait_for_frame_ms(loop, start,
                                  [](const fractals::Frame& frame) { return frame.scene == 1; }));
}

// Each fractal in the frame loop of a 1920x1080 window for a few seconds:
// frames a second once settled, the size the frames settled on, what a frame
// of that size costs against the budget of a moving frame, and
// the cores in use meanwhile (CPU time of the process over the time on the
// clock). Where the rest of the cores' time goes: the share of the clock the
// render thread spent drawing and waiting to start the next frame, and the
// share of its threads' time lost while drawing (a thread out of tiles before
// the others, or waiting while the render thread works alone). Beside them,
// the fixed-size figure of the same fractal from the same run: a frame at
// 640x480. The last column names the goals a fractal misses: 30 frames a
// second; unless the window is drawn in full, a settled frame of at least 0.75
// of the budget; and 1.8 cores in use, unless the window is drawn in full as
// often as frames of the full size may come (kFullSizeFramesPerSecond, a
// screen's rate: then the cores may rest).
void print_automatic_resolution(unsigned threads, const std::string& only_program)
{
    using fractals::kFrameBudgetMs;
    std::printf(
        "\n1920x1080 window, automatic resolution (frame loop, 3 s each, the last 2 s counted), "
        "then paused; load average %s",
        load_average().c_str());
    std::printf(
        "| fractal | ms/frame 640x480 | fps | drawn at | size changes in the last 2 s | settled "
        "frame / %.1f ms | cores in use | ms drawing a frame | clock drawing, waiting | threads "
        "idle while drawing | paused: ms to full size | ms to 4 samples | goals missed |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n",
        kFrameBudgetMs);
    fractals::Renderer fixed(threads);
    for (const fractals::Scene scene : fractals::all_scenes()) {
        if (!only_program.empty() && only_program != fractals::scene_info(scene).program) continue;
        const double fixed_ms = frame_ms(fixed, scene, 640, 480, 5).median;
        std::atomic<int> frames{0};
        fractals::FrameLoop loop(
            fractals::scene_number(scene), [&] { ++frames; }, threads);
        loop.resize(1920, 1080);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const int counted_from = frames.load();
        int changes = 0, width = 0;
        const auto start = Clock::now();
        const double cpu_start = process_cpu_ms();
        const fractals::FrameLoop::Usage usage_start = loop.usage();
        while (milliseconds_since(start) < 2000.0) {
            loop.with_front_frame([&](const fractals::Frame& frame) {
                if (width != 0 && frame.width != width) ++changes;
                width = frame.width;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const double cores = (process_cpu_ms() - cpu_start) / milliseconds_since(start);
        const double wall_ms = milliseconds_since(start);
        const double fps = (frames.load() - counted_from) / (wall_ms / 1000.0);
        const fractals::FrameLoop::Usage usage = loop.usage();
        const auto ms = [](std::chrono::nanoseconds t) {
            return std::chrono::duration<double, std::milli>(t).count();
        };
        const double drawing_ms = ms(usage.drawing - usage_start.drawing);
        const double waiting_ms = ms(usage.waiting - usage_start.waiting);
        const double busy_ms = ms(usage.threads_busy - usage_start.threads_busy);
        const int drawn = std::max(1, usage.frames - usage_start.frames);
        const double threads_idle =
            drawing_ms > 0.0 ? 1.0 - busy_ms / (usage.threads * drawing_ms) : 0.0;
        int drawn_width = 0, drawn_height = 0;
        loop.with_front_frame([&](const fractals::Frame& frame) {
            drawn_width = frame.width;
            drawn_height = frame.height;
        });
        // Then held still: time to the full size, and to four samples a pixel.
        const auto paused = Clock::now();
        loop.set_paused(true);
        const double full_ms = wait_for_frame_ms(loop, paused, [](const fractals::Frame& frame) {
            return frame.width == 1920 && frame.height == 1080;
        });
        const double sharp_ms = wait_for_frame_ms(loop, paused, [](const fractals::Frame& frame) {
            return frame.width == 1920 && frame.samples == 4;
        });
        const double settled_ms = frame_ms(fixed, scene, drawn_width, drawn_height, 5).median;
        const bool full_size = drawn_width == 1920 && drawn_height == 1080;
        std::string missed;
        if (!full_size && settled_ms < 0.75 * kFrameBudgetMs) missed += " budget";
        const bool at_screen_rate = full_size && fps >= 0.95 * fractals::kFullSizeFramesPerSecond;
        if (!at_screen_rate && cores < 1.8) missed += " cores";
        if (fps < 30.0) missed += " fps";
        std::printf(
            "| %s | %.1f | %.1f | %dx%d | %d | %.2f%s | %.2f | %.1f | %.0f %%, %.0f %% | %.0f %% | "
            "%.0f | %.0f | %s |\n",
            std::string(fractals::scene_info(scene).name).c_str(), fixed_ms, fps, drawn_width,
            drawn_height, changes, settled_ms / kFrameBudgetMs, full_size ? " (full size)" : "",
            cores, drawing_ms / drawn, 100.0 * drawing_ms / wall_ms, 100.0 * waiting_ms / wall_ms,
            100.0 * threads_idle, full_ms, sharp_ms, missed.empty() ? "none" : missed.c_str() + 1);
        std::fflush(stdout);
    }
}

// Each marched fractal at 640x480 through every kernel this build and processor
// have (or only the one named by `only`; only the program `only_program`), frame by frame in turn,
// so that other load on the machine weighs on all kernels alike. The portable kernel is slow: it
// draws only a few frames. Besides the time on the clock, the CPU time of a frame on all threads
// together. With `raw`, one line a frame: "program kernel wall-ms cpu-ms".
void print_kernel_table(unsigned threads, int frames, const std::string& only,
                        const std::string& only_program, bool raw)
{
    struct Kernel {
        const char* name;
        fractals::MarchTileFn march;
        int frames;
    };
    std::vector<Kernel> kernels;
    if (fractals::march_tile_avx512 && fractals::cpu_has_avx512())
        kernels.push_back({"AVX-512", fractals::march_tile_avx512, frames});
    if (fractals::march_tile_avx2 && fractals::cpu_has_avx2())
        kernels.push_back({"AVX2", fractals::march_tile_avx2, frames});
    kernels.push_back(
        {"portable", &fractals::march_tile_scalar, only.empty() ? std::min(frames, 3) : frames});
    if (!only.empty())
        std::erase_if(kernels, [&](const Kernel& kernel) { return only != kernel.name; });
    if (kernels.empty()) {
        std::fprintf(stderr, "no kernel named %s here\n", only.c_str());
        return;
    }

    if (!raw) {
        std::printf(
            "\nray-marched fractals at 640x480 per kernel, ms/frame (median, best; CPU ms of all "
            "threads, median), %u threads:\n| program | fractal |",
            threads);
        for (const Kernel& kernel : kernels) std::printf(" %s |", kernel.name);
        std::printf("\n|---|---|");
        for (std::size_t i = 0; i < kernels.size(); ++i) std::printf("---|");
        std::printf("\n");
    }
    fractals::ThreadPool pool(threads);
    fractals::RayFrameBuffers buffers;
    Image image(640, 480);
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    for (const fractals::Scene scene :
         fractals::scenes_drawn_by(fractals::SceneRenderer::kMarched)) {
        const auto& info = fractals::scene_info(scene);
        if (!only_program.empty() && only_program != info.program) continue;
        const fractals::RayScene ray_scene = fractals::ray_scene(scene);
        std::vector<std::vector<double>> times(kernels.size()), cpu(kernels.size());
        for (const Kernel& kernel : kernels)
            fractals::render_ray_scene(ray_scene, 0.0, image.view(), pool, kernel.march,
                                       buffers);  // warm up
        for (int i = 0; i < frames; ++i) {
            for (std::size_t k = 0; k < kernels.size(); ++k) {
                if (i >= kernels[k].frames) continue;
                const auto start = Clock::now();
                const double cpu_start = process_cpu_ms();
                fractals::render_ray_scene(ray_scene, 1.0 + i * 0.7, image.view(), pool,
                                           kernels[k].march, buffers);
                times[k].push_back(milliseconds_since(start));
                cpu[k].push_back(process_cpu_ms() - cpu_start);
                if (raw)
                    std::printf("%s %s %.3f %.3f\n", std::string(info.program).c_str(),
                                kernels[k].name, times[k].back(), cpu[k].back());
            }
        }
        if (raw) continue;
        std::printf("| %s.exe | %s |", std::string(info.program).c_str(),
                    std::string(info.name).c_str());
        for (std::size_t k = 0; k < kernels.size(); ++k) {
            std::printf(" %.1f, %.1f; %.1f |", median(times[k]),
                        *std::min_element(times[k].begin(), times[k].end()), median(cpu[k]));
        }
        std::printf("\n");
        std::fflush(stdout);
    }
}

void write_ppm(const Image& image, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fprintf(file, "P6\n%d %d\n255\n", image.width, image.height);
    for (std::uint32_t p : image.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                      static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv)
{
    unsigned threads = 2;
    int frames = 9;
    std::string write_dir;
    double write_time = 3.0;
    bool scalar_too = false;
    bool shared_scenes = false;
    bool resize_only = false;
    bool automatic_only = false;
    bool kernels_only = false;
    bool raw = false;
    std::string only_kernel, only_program;
    bool gpu = false, gpu_stills_only = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--gpu"))
            gpu = true;
        else if (!std::strcmp(argv[i], "--stills"))
            gpu_stills_only = true;
        else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc)
            threads = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--write") && i + 1 < argc)
            write_dir = argv[++i];
        else if (!std::strcmp(argv[i], "--time") && i + 1 < argc)
            write_time = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--scalar"))
            scalar_too = true;
        else if (!std::strcmp(argv[i], "--shared"))
            shared_scenes = true;
        else if (!std::strcmp(argv[i], "--resize"))
            resize_only = true;
        else if (!std::strcmp(argv[i], "--automatic"))
            automatic_only = true;
        else if (!std::strcmp(argv[i], "--kernels"))
            kernels_only = true;
        else if (!std::strcmp(argv[i], "--kernel") && i + 1 < argc)
            only_kernel = argv[++i];
        else if (!std::strcmp(argv[i], "--program") && i + 1 < argc)
            only_program = argv[++i];
        else if (!std::strcmp(argv[i], "--raw"))
            raw = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--threads N] [--frames N] [--scalar] [--shared] [--resize] "
                         "[--automatic [--program doda0]] [--kernels [--kernel NAME] "
                         "[--program doda0] [--raw]] [--write DIR [--time S]] [--gpu [--stills]]\n",
                         argv[0]);
            return 2;
        }
    }
    if (gpu) {
#if defined(FRACTALS_BENCH_GPU)
        return run_gpu_bench(argc, argv, threads, std::min(frames, 3), gpu_stills_only);
#else
        std::fprintf(stderr, "--gpu: built without Qt, so without an OpenGL context\n");
        return 2;
#endif
    }

    if (!write_dir.empty()) {
        fractals::Renderer renderer(threads);
        for (const fractals::Scene scene : fractals::all_scenes()) {
            Image image(640, 480);
            renderer.render(scene, write_time, image.view());
            write_ppm(image,
                      write_dir + "/" + std::string(fractals::scene_info(scene).program) + ".ppm");
        }
        return 0;
    }

    // The scenes also rendered by another program for comparison: the camera
    // where it stands at time zero, 640x480. Prints "program median best".
    if (shared_scenes) {
        fractals::Renderer renderer(threads);
        for (const fractals::Scene scene :
             {fractals::Scene::kBulb, fractals::Scene::kBoxFold, fractals::Scene::kSponge}) {
            const Timing t = frame_ms(renderer, scene, 640, 480, frames, true);
            std::printf("%s %.2f %.2f\n", std::string(fractals::scene_info(scene).program).c_str(),
                        t.median, t.best);
        }
        return 0;
    }

    if (resize_only) {
        print_resize_latency(threads);
        return 0;
    }
    if (automatic_only) {
        print_automatic_resolution(threads, only_program);
        return 0;
    }
    if (kernels_only) {
        print_kernel_table(threads, frames, only_kernel, only_program, raw);
        return 0;
    }

    fractals::Renderer renderer(threads);
    std::printf("threads %u, kernel %s\n\n", renderer.threads(),
                fractals::march_kernel_name(fractals::march_tile_kernel(true)));
    std::printf(
        "| program | fractal | ms/frame 320x240 (median, best) | ms/frame 640x480 (median, best) | "
        "fps 640x480 |%s\n",
        scalar_too ? " portable kernel ms 640x480 |" : "");
    std::printf("|---|---|---|---|---|%s\n", scalar_too ? "---|" : "");
    for (const fractals::Scene scene : fractals::all_scenes()) {
        const auto& info = fractals::scene_info(scene);
        const Timing small = frame_ms(renderer, scene, 320, 240, frames);
        const Timing large = frame_ms(renderer, scene, 640, 480, frames);
        std::printf("| %s.exe | %s (%s) | %.1f, %.1f | %.1f, %.1f | %.0f |",
                    std::string(info.program).c_str(), std::string(info.name).c_str(),
                    std::string(info.kind).c_str(), small.median, small.best, large.median,
                    large.best, 1000.0 / large.median);
        if (scalar_too) {
            renderer.set_simd_allowed(false);
            std::printf(" %.1f |", frame_ms(renderer, scene, 640, 480, 3).median);
            renderer.set_simd_allowed(true);
        }
        std::printf("\n");
        std::fflush(stdout);
    }

    // Point throughput of the cloud at 640x480.
    {
        const Timing t = frame_ms(
            renderer, fractals::scenes_drawn_by(fractals::SceneRenderer::kPointCloud).front(), 640,
            480, frames);
        std::printf(
            "\npoint cloud: 2.5 million points per frame, %.1f ms median (%.0f million points/s), "
            "%.1f ms best (%.0f million points/s)\n",
            t.median, 2.5e6 / (t.median * 1e3), t.best, 2.5e6 / (t.best * 1e3));
    }

    // Switching: a fresh renderer, then every fractal's first frame in key order,
    // including any data built on first use.
    {
        fractals::Renderer fresh(threads);
        Image image(640, 480);
        const auto cold_start = Clock::now();
        const fractals::Scene first = fractals::all_scenes().front();
        fresh.render(first, 0.0, image.view());
        std::printf("\nfirst frame of a fresh renderer: %.1f ms\n", milliseconds_since(cold_start));
        // A viewer looks at the first fractal a moment before pressing a key.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::printf(
            "\nkey press to first frame at 640x480 (each fractal's first visit, in key order):\n");
        double worst = 0.0;
        fractals::Scene scene = first;
        for (int step = 1; step <= fractals::kSceneCount; ++step) {
            scene = fractals::next_scene(scene);
            const auto start = Clock::now();
            fresh.render(scene, 0.0, image.view());
            const double ms = milliseconds_since(start);
            worst = std::max(worst, ms);
            std::printf("  -> %-8s %6.1f ms\n",
                        std::string(fractals::scene_info(scene).name).c_str(), ms);
        }
        std::printf("  worst %.1f ms\n", worst);
    }
    print_kernel_table(threads, frames, "", "", false);
    print_resize_latency(threads);
    print_automatic_resolution(threads, "");
    return 0;
}
