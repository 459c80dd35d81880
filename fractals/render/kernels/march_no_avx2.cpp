// Built where no AVX2 kernel can be compiled: only the portable path exists.
#include "march.h"

namespace fractals {

const MarchTileFn march_tile_avx2 = nullptr;
const MarchPasses* const march_passes_avx2 = nullptr;

void estimate_distance_avx2(const FormulaParams& params, const Vec3* points, float* distances)
{
    for (int i = 0; i < 8; ++i) distances[i] = estimate_distance(params, points[i]);
}

}  // namespace fractals
