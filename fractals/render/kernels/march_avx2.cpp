// The AVX2 marching kernel: packets of eight rays. Built with -mavx2 -mfma and
// only called after the processor has been asked.
#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "march.h"

// The kernel headers below open their code in the namespace this macro names, so the shared
// marcher and shading code is compiled here as kernel_avx2, over the eight-lane AVX2 Pack.
#define FRACTALS_KERNEL_NS kernel_avx2
#include "pack_avx2.h"
#include "pack_math.h"
#include "distance_estimators.h"
#include "marcher.h"
#include "march_shade.h"

namespace fractals {

namespace {

// Plain functions, so that their addresses can fill MarchTileFn and MarchPasses;
// march_dispatch.cpp tells kernels apart by comparing these addresses.
void march_tile_eight_lanes(const MarchSettings& settings, int x0, int y0, SurfaceSample* out)
{
    kernel_avx2::march_tile(settings, x0, y0, out);
}

void cones_eight_lanes(const MarchSettings& settings, int tiles_x, int first_tile, int count,
                       float* starts)
{
    kernel_avx2::march_cones(settings, tiles_x, first_tile, count, starts);
}

void run_eight_lanes(const MarchSettings& settings, int x0, int y0, int count, const float* starts,
                     SurfaceSample* out)
{
    kernel_avx2::march_run(settings, x0, y0, count, starts, out);
}

void shade_tile_eight_lanes(const MarchSettings& settings, const ShadeLook& look, int x0, int y0,
                            const SurfaceSample* samples, std::uint32_t* pixels)
{
    kernel_avx2::shade_tile(settings, look, x0, y0, samples, pixels);
}

// The table march_passes returns when it is given march_tile_avx2.
const MarchPasses passes_eight_lanes = {&cones_eight_lanes, &run_eight_lanes,
                                        &shade_tile_eight_lanes};

}  // namespace

const MarchPasses* const march_passes_avx2 = &passes_eight_lanes;
const MarchTileFn march_tile_avx2 = &march_tile_eight_lanes;

void estimate_distance_avx2(const FormulaParams& params, const Vec3* points, float* distances)
{
    // with_estimator picks the estimator for params.formula and calls the lambda with it.
    kernel_avx2::with_estimator(params, [&](const auto& estimator) {
        constexpr int lanes = kernel_avx2::Pack::lanes;
        alignas(32) float x[lanes], y[lanes], z[lanes], d[lanes];
        // Copies the points into separate x, y and z arrays, aligned for Pack::load.
        for (int i = 0; i < lanes; ++i) {
            x[i] = points[i % 8].x;
            y[i] = points[i % 8].y;
            z[i] = points[i % 8].z;
        }
        kernel_avx2::Pack trap;
        const kernel_avx2::V3 p = {kernel_avx2::Pack::load(x), kernel_avx2::Pack::load(y),
                                   kernel_avx2::Pack::load(z)};
        // The orbit trap is computed but dropped; only the eight distances are returned.
        estimator(p, trap).store(d);
        for (int i = 0; i < 8; ++i) distances[i] = d[i];
    });
}

}  // namespace fractals
