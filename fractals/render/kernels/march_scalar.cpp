// The portable marching kernel: one ray at a time.
#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "march.h"

// The same namespace trick as the vector kernels, here over the one-lane scalar Pack.
#define FRACTALS_KERNEL_NS kernel_scalar
#include "pack_scalar.h"
#include "pack_math.h"
#include "distance_estimators.h"
#include "marcher.h"
#include "march_shade.h"

namespace fractals {

// Kept outside the anonymous namespace because march.h declares it and march_tile_kernel returns
// its address as the fallback.
void march_tile_scalar(const MarchSettings& settings, int x0, int y0, SurfaceSample* out)
{
    kernel_scalar::march_tile(settings, x0, y0, out);
}

namespace {

void cones_one_lane(const MarchSettings& settings, int tiles_x, int first_tile, int count,
                    float* starts)
{
    kernel_scalar::march_cones(settings, tiles_x, first_tile, count, starts);
}

void run_one_lane(const MarchSettings& settings, int x0, int y0, int count, const float* starts,
                  SurfaceSample* out)
{
    kernel_scalar::march_run(settings, x0, y0, count, starts, out);
}

void shade_tile_one_lane(const MarchSettings& settings, const ShadeLook& look, int x0, int y0,
                         const SurfaceSample* samples, std::uint32_t* pixels)
{
    kernel_scalar::shade_tile(settings, look, x0, y0, samples, pixels);
}

}  // namespace

// The table march_passes returns for the scalar kernel and for any pointer it does not recognise.
const MarchPasses march_passes_scalar = {&cones_one_lane, &run_one_lane, &shade_tile_one_lane};

float estimate_distance(const FormulaParams& params, Vec3 point, float* trap)
{
    // The point is splatted into a one-lane pack, and .v reads that one lane back.
    return kernel_scalar::with_estimator(params, [&](const auto& estimator) {
        kernel_scalar::Pack orbit_trap;
        const kernel_scalar::Pack d =
            estimator(kernel_scalar::splat(point.x, point.y, point.z), orbit_trap);
        if (trap) *trap = orbit_trap.v;
        return d.v;
    });
}

// Only the formula is set; with_estimator picks the estimator type from it, and that type's static
// scene() gives the RayScene. The formula is then written into the scene's march settings.
RayScene estimator_scene(Formula formula)
{
    FormulaParams params;
    params.formula = formula;
    RayScene scene = kernel_scalar::with_estimator(
        params, [](const auto& estimator) { return std::decay_t<decltype(estimator)>::scene(); });
    scene.march.formula.formula = formula;
    return scene;
}

DetailGrowth detail_growth(Formula formula)
{
    FormulaParams params;
    params.formula = formula;
    // kDetailGrowth is a constant of the estimator type, so no distance is estimated here.
    return kernel_scalar::with_estimator(params, [](const auto& estimator) {
        return std::decay_t<decltype(estimator)>::kDetailGrowth;
    });
}

}  // namespace fractals
