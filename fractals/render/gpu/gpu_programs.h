#pragma once

#include <string>
#include <vector>

#include "gl_api.h"
#include "gl_program.h"

namespace fractals {

class ProgramCache;

// A change to the GLSL before it is compiled: every `from` becomes `to`.
// Tests use it to show that the agreement with the CPU catches a slip.
struct ShaderEdit {
    std::string from, to;
};

// A marched fractal's two programs: the cones, which find where each tile's
// rays may start, and the march, which lights each pixel.
struct FormulaPrograms {
    GlProgram cones, march;
};

// Every program the GPU renderer draws with, taken from the cache when it
// has them for this driver and these shaders, else compiled and kept there.
struct GpuPrograms {
    std::vector<FormulaPrograms> formulas;  // by Formula
    GlProgram blur, halo, island, points, cloud, sample_add, sample_average;
    bool from_cache = false;
    // Said once when cached programs no longer loaded and were compiled afresh.
    std::string cache_note;

    // `driver` names the driver and its version. Throws GpuFailure naming a
    // refused shader.
    void build(const GlFunctions& gl, const std::string& driver, const ShaderEdit& edit,
               const ProgramCache* cache);
    // Drops them all without a GL call: the context they lived in is gone.
    void forget();
};

}  // namespace fractals
