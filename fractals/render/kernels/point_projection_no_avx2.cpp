/*
 * Null AVX2 pointer, so project_points_kernel returns the scalar version.
 */
#include "point_projection.h"

namespace fractals {

const ProjectFn project_points_avx2 = nullptr;

}  // namespace fractals
