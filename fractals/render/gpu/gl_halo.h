#pragma once

#include "gl_api.h"
#include "gl_program.h"
#include "gl_target.h"
#include "vec3.h"

namespace fractals {

// The glow round a marched fractal's silhouette, as the CPU draws it: the
// coverage the march left in the alpha, blurred along the rows then down the
// columns, twice, brightens the sky pixels near the surface.
class GlHalo {
public:
    // `blur` and `halo` live as long as this.
    GlHalo(const GlFunctions& gl, const GlProgram& blur, const GlProgram& halo)
        : gl_(gl),
          blur_(blur),
          halo_(halo),
          blur_a_(gl, GL_R32F),
          blur_b_(gl, GL_R32F),
          composed_(gl, GL_RGBA8)
    {}

    // The rows beyond a band of a `picture_height` picture that its blur
    // reaches: a band marches them too.
    static int reach(int picture_height);
    // `picture`'s `width` x `rows` with the halo added; the target holding it.
    GlTarget& draw(const GlTarget& picture, int width, int rows, int picture_height, Vec3 glow);
    // Drops the targets without a GL call: the context they lived in is gone.
    void forget();

private:
    const GlFunctions& gl_;
    const GlProgram& blur_;
    const GlProgram& halo_;
    GlTarget blur_a_, blur_b_, composed_;
};

}  // namespace fractals
