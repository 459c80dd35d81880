#pragma once

#include "gl_program.h"
#include "look.h"
#include "march.h"

namespace fractals {

// Uses `program` (the cones or the march of a formula) with everything a
// frame tells it: the camera, the formula, the marching and the look, for
// `rows` rows of the picture from row `top`.
void set_march_uniforms(const GlProgram& program, const MarchSettings& s, const Look& look, int top,
                        int rows);

}  // namespace fractals
