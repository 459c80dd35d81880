#pragma once

#include <array>
#include <optional>

#include "catalog.h"
#include "frame_view.h"
#include "gl_api.h"
#include "gl_halo.h"
#include "gl_target.h"
#include "gpu_programs.h"
#include "orbit_view.h"
#include "ray_scenes.h"

namespace fractals {

// The marched fractals on the GPU: the cones find where each tile's rays may
// start, the march lights each pixel from there, and the halo follows for a
// fractal that has one. A band of a taller picture marches, beside its own
// rows, those the halo's blur reaches, as on the CPU.
class GlMarched {
public:
    // `programs` live as long as this.
    GlMarched(const GlFunctions& gl, const GpuPrograms& programs)
        : gl_(gl),
          programs_(programs),
          starts_(gl, GL_R32F),
          halo_(gl, programs.blur, programs.halo)
    {}

    // Where the frame's rows were drawn: in `target`, from `first_row` up.
    struct Drawn {
        GlTarget& target;
        int first_row;
    };
    // Draws the frame with `picture` for the march's own output.
    Drawn draw(Scene scene, double seconds, const FrameView& frame, const OrbitView* view,
               GlTarget& picture);
    // Drops the targets without a GL call: the context they lived in is gone.
    void forget();

private:
    const GlFunctions& gl_;
    const GpuPrograms& programs_;
    GlTarget starts_;
    GlHalo halo_;
    std::array<std::optional<RayScene>, kSceneCount> scenes_;
};

}  // namespace fractals
