// Built where no AVX-512 kernel can be compiled.
#include "march.h"

namespace fractals {

const MarchTileFn march_tile_avx512 = nullptr;
const MarchPasses* const march_passes_avx512 = nullptr;

void estimate_distance_avx512(const FormulaParams& params, const Vec3* points, float* distances)
{
    for (int i = 0; i < 8; ++i) distances[i] = estimate_distance(params, points[i]);
}

}  // namespace fractals
