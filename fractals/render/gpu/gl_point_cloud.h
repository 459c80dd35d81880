#pragma once

#include <cstddef>

#include "frame_view.h"
#include "gl_api.h"
#include "gl_program.h"
#include "gl_target.h"
#include "orbit_view.h"

namespace fractals {

struct PointCloud;

// The point cloud on the GPU: its points in a buffer, splatted with additive
// blending into a float target of weights and hues, then lit as the CPU
// lights its sums.
class GlPointCloud {
public:
    // `points` splats, `cloud` lights; both live as long as this.
    GlPointCloud(const GlFunctions& gl, const GlProgram& points, const GlProgram& cloud)
        : gl_(gl), points_(points), cloud_(cloud), sums_(gl, GL_RG32F)
    {}
    ~GlPointCloud();
    GlPointCloud(const GlPointCloud&) = delete;
    GlPointCloud& operator=(const GlPointCloud&) = delete;

    // Draws into `picture` at the frame's size; `cover_array` is bound again after.
    void draw(const PointCloud& points_of, double seconds, const FrameView& frame,
              const OrbitView* view, GlTarget& picture, GLuint cover_array);

    // Drops the buffers without a GL call: the context they lived in is gone.
    void forget()
    {
        sums_.forget();
        array_ = buffer_ = 0;
    }

private:
    void upload(const PointCloud& points_of, GLuint cover_array);

    const GlFunctions& gl_;
    const GlProgram& points_;
    const GlProgram& cloud_;
    GlTarget sums_;
    GLuint array_ = 0, buffer_ = 0;
    const PointCloud* uploaded_ = nullptr;
    std::size_t count_ = 0;
};

}  // namespace fractals
