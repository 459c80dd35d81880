// Prints the close-up check of the eleven fractals: the wheel turned towards
// the surface at the middle of the picture and at three other points, then as
// many notches back, each end seen as a finished still (four samples a
// pixel). For each still, its edge energy and histogram width beside the
// starting view's, and whether both stay above the floor (a share of the
// starting view's).
// Usage: bench_close_up [--clicks N] [--size WxH]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catalog.h"
#include "close_up_probe.h"

namespace {

struct Point {
    const char* name;
    float x, y;  // share of the width and height
};
constexpr Point kPoints[] = {{"middle", 0.5f, 0.5f},
                             {"upper left", 0.42f, 0.42f},
                             {"lower right", 0.58f, 0.56f},
                             {"below", 0.46f, 0.62f}};

std::string figures(const fractals::PictureMeasure& m)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f, %d", m.edge_energy, m.histogram_width);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    int clicks = 200, width = 320, height = 240;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--clicks") == 0 && i + 1 < argc) {
            clicks = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
            ++i;
        } else {
            std::fprintf(stderr, "uso: %s [--clicks N] [--size AxB]\n", argv[0]);
            return 2;
        }
    }
    if (clicks <= 0 || width < 16 || height < 16) {
        std::fprintf(stderr, "clics y tamaño deben ser positivos (tamaño de 16x16 o más)\n");
        return 2;
    }
    std::printf(
        "close-ups: %d wheel notches in, then %d out, %dx%d, stills of four samples a "
        "pixel;\nedge energy (mean brightness step between neighbours) and histogram width "
        "(brightness levels in use);\nfloor: %.0f %% of the starting view's edge energy "
        "and %.0f %% of its histogram width\n\n",
        clicks, clicks, width, height, fractals::kEdgeFloorShare * 100.0,
        fractals::kHistogramFloorShare * 100.0);
    std::printf(
        "| program | fractal | point | start: edge, width | in: edge, width | back: edge, "
        "width | notches refused at the limit | nearest / start clearance | above the "
        "floor |\n|---|---|---|---|---|---|---|---|---|\n");
    fractals::Renderer renderer;
    int failures = 0;
    for (int scene = 0; scene < fractals::kSceneCount; ++scene) {
        const fractals::SceneInfo& info = fractals::scene_info(scene);
        for (const Point& point : kPoints) {
            const fractals::CloseUpRun run =
                fractals::run_close_up(renderer, scene, point.x, point.y, clicks, width, height);
            const bool in_ok = fractals::acceptable(run.closest, run.start);
            const bool back_ok = fractals::acceptable(run.back, run.start);
            failures += (in_ok && back_ok) ? 0 : 1;
            std::printf("| %.*s.exe | %.*s | %s | %s | %s | %s | %d | %.2g | %s |\n",
                        static_cast<int>(info.program.size()), info.program.data(),
                        static_cast<int>(info.name.size()), info.name.data(), point.name,
                        figures(run.start).c_str(), figures(run.closest).c_str(),
                        figures(run.back).c_str(), run.refused_at_limit,
                        run.closest_clearance / run.start_clearance,
                        in_ok && back_ok ? "yes"
                        : in_ok          ? "no (back)"
                        : back_ok        ? "no (in)"
                                         : "no (in, back)");
            std::fflush(stdout);
        }
    }
    std::printf("\n%d of %d close-ups below the floor\n", failures,
                fractals::kSceneCount * static_cast<int>(std::size(kPoints)));
    return 0;
}
