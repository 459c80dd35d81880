/*
 * Compares the GPU path with the CPU renderer and prints Markdown tables to stdout. run_gpu_bench
 * first times the first GPU picture twice against one program cache in a fresh temporary folder,
 * cold and then warm. It then builds one GpuRenderer and one CPU Renderer that share scene data,
 * and uses best_ms to time every scene at three sizes on each. Last, print_still_samples times a
 * still's refinement three ways.
 */
#include "bench_gpu.h"

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalog.h"
#include "gpu_path.h"
#include "gpu_renderer.h"
#include "program_cache.h"
#include "qt_gl_context.h"
#include "renderer.h"
#include "still_refinement.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start)
{
    // Fractional milliseconds are kept, so frames under a millisecond still compare.
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string load_average()
{
    // "unknown" is what gets printed when /proc/loadavg cannot be opened or read, as off Linux.
    std::string text = "unknown";
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        char line[128] = {};
        // fgets stops at 127 characters and keeps the newline, which the loop below strips.
        if (std::fgets(line, sizeof line, file) != nullptr) text = line;
        std::fclose(file);
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

struct Size {
    int width, height;
};

// The best of `frames` frames, a few seconds into the animation.
template <class Draw>
double best_ms(int frames, int width, int height, const Draw& draw)
{
    // One buffer serves every frame, so its allocation is never timed. The sizes are widened
    // before they are multiplied.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    // The sentinel exceeds any real timing. With frames at zero or below it is returned unchanged.
    double best = 1e30;
    for (int i = 0; i < frames; ++i) {
        const fractals::FrameView view{pixels.data(), width, height, width};
        const auto start = Clock::now();
        // Animation time starts at 2.0 s and steps 0.25 s a frame, so frame 3 draws 2.75 s.
        draw(2.0 + 0.25 * i, view);
        // Taking the minimum rather than the mean drops frames slowed by other load.
        best = std::min(best, ms_since(start));
    }
    return best;
}

// From a context asked for to the first picture drawn on the GPU: what a
// window waits (drawing on the CPU meanwhile) before the GPU takes over.
double first_picture_ms(const fractals::ProgramCache& cache, bool* cached)
{
    const auto start = Clock::now();
    fractals::GlContextOffer offer = fractals::make_qt_gl_context();
    // Both failures return -1, which the summary then prints as "-1 ms".
    if (!offer.context) return -1.0;
    fractals::GpuPath path(std::move(offer.context), fractals::renderer_choice_from("gpu"), cache);
    if (path.wait_until_settled() != fractals::GpuPath::State::kReady) return -1.0;
    std::vector<std::uint32_t> pixels(640 * 480);
    path.render(fractals::Scene::kBulb, 0.0, {pixels.data(), 640, 480, 640}, nullptr);
    *cached = path.programs_were_cached();
    return ms_since(start);
}

// A still's samples at 1920x1080, ms a sample (the mean of its four, the
// best of `stills`, the three ways taking turns): each frame alone; summed on
// the CPU from 8-bit frames, as before; summed on the GPU in its float target.
void print_still_samples(fractals::GpuRenderer& gpu, const fractals::SceneData& data, int stills)
{
    constexpr int width = 1920, height = 1080;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    enum class Way { kAlone, kCpuSums, kGpuSums };
    constexpr Way kWays[] = {Way::kAlone, Way::kCpuSums, Way::kGpuSums};
    const auto sample_ms = [&](fractals::Scene scene, Way way) {
        fractals::StillRefinement refinement;
        // A fresh refinement each call makes every timing cover all kSamples samples.
        refinement.restart(0);
        const auto start = Clock::now();
        while (!refinement.done()) {
            fractals::FrameView frame{pixels.data(), width, height, width};
            refinement.mark(frame);
            // Only the GPU way keeps the sample field as mark left it. The other two hand the
            // renderer 0.
            if (way != Way::kGpuSums) frame.sample = 0;
            const bool averaged = gpu.render(scene, 2.0, frame, nullptr, data, &refinement);
            // Alone, a sample is only counted.
            refinement.add(pixels, way == Way::kAlone || averaged);
        }
        // Total time over kSamples: for example, 40 ms with four samples gives 10 ms a sample.
        return ms_since(start) / fractals::StillRefinement::kSamples;
    };
    // What the CPU's averaging alone costs a sample, beside the noise of whole frames.
    double averaging = 1e30;
    for (int i = 0; i < 20; ++i) {
        fractals::StillRefinement refinement;
        refinement.restart(0);
        // This untimed add means the timed one below adds to a refinement that already holds a
        // sample.
        refinement.add(pixels);
        const auto start = Clock::now();
        refinement.add(pixels);
        averaging = std::min(averaging, ms_since(start));
    }
    std::printf(
        "\nstill samples at %dx%d, ms a sample (the mean of four, the best of %d); the "
        "CPU's averaging alone: %.1f ms a sample\n\n",
        width, height, stills, averaging);
    std::printf("| fractal | frame alone | summed on the CPU (before) | summed on the GPU |\n");
    std::printf("|---|---|---|---|\n");
    for (const fractals::Scene scene : {fractals::Scene::kBulb, fractals::Scene::kSponge}) {
        double best[3] = {1e30, 1e30, 1e30};
        // Within each round the three ways run back to back, so drifting load touches all three
        // alike.
        for (int i = 0; i < stills; ++i)
            for (std::size_t w = 0; w < 3; ++w)
                best[w] = std::min(best[w], sample_ms(scene, kWays[w]));
        std::printf("| %s | %.1f | %.1f | %.1f |\n",
                    std::string(fractals::scene_info(scene).name).c_str(), best[0], best[1],
                    best[2]);
        std::fflush(stdout);
    }
}

}  // namespace

int run_gpu_bench(int argc, char** argv, unsigned threads, int frames, bool stills_only)
{
    // 77 is the exit status that test runners such as Automake and Meson read as skipped.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::fprintf(stderr, "--gpu needs a display (e.g. xvfb-run)\n");
        return 77;
    }
    // The clock count in the name makes each run's folder new, so the first load meets an empty
    // program cache.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("rivaroz-bench-cache-" + std::to_string(Clock::now().time_since_epoch().count()));
    // The driver's own shader cache starts empty too, or the cold start would
    // be a warm one (Mesa keeps program binaries only with it on).
    std::filesystem::create_directories(folder / "driver");
    // This is set before the first GL context is made, in first_picture_ms below.
    setenv("MESA_SHADER_CACHE_DIR", (folder / "driver").string().c_str(), 1);
    QGuiApplication app(argc, argv);
    const fractals::ProgramCache cache(folder);
    // If a timing returns -1 early, its flag keeps this starting value.
    bool cold_cached = true, warm_cached = false;
    const double cold = first_picture_ms(cache, &cold_cached);
    const double warm = first_picture_ms(cache, &warm_cached);
    // The driver goes on using its cache folder: it goes when the bench does.
    struct RemoveAtEnd {
        std::filesystem::path folder;
        ~RemoveAtEnd() { std::filesystem::remove_all(folder); }
    } remove_at_end{folder};

    fractals::GlContextOffer offer = fractals::make_qt_gl_context();
    if (!offer.context) {
        std::fprintf(stderr, "no GPU: %s\n", offer.failure.c_str());
        return 1;
    }
    std::unique_ptr<fractals::GpuRenderer> gpu;
    try {
        gpu = std::make_unique<fractals::GpuRenderer>(std::move(offer.context));
    } catch (const fractals::GpuFailure& failure) {
        std::fprintf(stderr, "no GPU: %s\n", failure.what());
        return 1;
    }
    // This context is separate from the ones first_picture_ms made and dropped.
    fractals::Renderer cpu(threads);  // handed no GPU path: draws on the CPU

    std::printf("GPU renderer: %s\n", gpu->renderer_name().c_str());
    std::printf("CPU renderer: %u threads\n", cpu.threads());
    std::printf("load average: %s\n", load_average().c_str());
    std::printf(
        "first GPU picture (context, programs, one 640x480 frame): cold cache %.0f ms%s, "
        "warm cache %.0f ms%s\n\n",
        cold, cold_cached ? " (unexpectedly cached)" : "", warm,
        warm_cached ? "" : " (not cached: the driver keeps no program binaries)");
    // data points into cpu, so cpu must stay alive while gpu renders with it.
    const fractals::SceneData data{&cpu.landscape(), &cpu.attractor()};
    if (stills_only) {
        print_still_samples(*gpu, data, frames);
        std::printf("\nload average after: %s\n", load_average().c_str());
        return 0;
    }
    const Size sizes[] = {{640, 480}, {1920, 1080}, {3840, 2160}};
    std::printf("ms a frame, the best of %d (3840x2160: of 1)\n\n", frames);
    std::printf("| fractal | 640x480 GPU | CPU | 1920x1080 GPU | CPU | 3840x2160 GPU | CPU |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const fractals::Scene scene : fractals::all_scenes()) {
        std::printf("| %s |", std::string(fractals::scene_info(scene).name).c_str());
        for (const Size size : sizes) {
            // 3840x2160 is drawn once per renderer; smaller sizes take the best of frames.
            const int n = size.width >= 3840 ? 1 : frames;
            const double on_gpu =
                best_ms(n, size.width, size.height, [&](double seconds, fractals::FrameView view) {
                    // The GPU and CPU lambdas receive the same sequence of seconds from best_ms,
                    // so both draw the same moments.
                    gpu->render(scene, seconds, view, nullptr, data);
                });
            const double on_cpu =
                best_ms(n, size.width, size.height, [&](double seconds, fractals::FrameView view) {
                    cpu.render(scene, seconds, view);
                });
            std::printf(" %.1f | %.1f |", on_gpu, on_cpu);
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    print_still_samples(*gpu, data, frames);
    std::printf("\nload average after: %s\n", load_average().c_str());
    return 0;
}
