#pragma once

#include "frame_view.h"
#include "gl_api.h"
#include "gl_program.h"
#include "gl_target.h"
#include "orbit_view.h"

namespace fractals {

struct Landscape;

// The island on the GPU: its heights and lit colours as textures, each pixel
// walking out along its column (island.frag).
class GlIsland {
public:
    // `island` lives as long as this.
    GlIsland(const GlFunctions& gl, const GlProgram& island) : gl_(gl), island_(island) {}
    ~GlIsland();
    GlIsland(const GlIsland&) = delete;
    GlIsland& operator=(const GlIsland&) = delete;

    // Draws the frame's rows into `picture`, top row first.
    void draw(const Landscape& land, double seconds, const FrameView& frame, const OrbitView* view,
              GlTarget& picture);

    // Drops the textures without a GL call: the context they lived in is gone.
    void forget() { ground_[0] = ground_[1] = 0; }

private:
    void upload(const Landscape& land);

    const GlFunctions& gl_;
    const GlProgram& island_;
    GLuint ground_[2] = {0, 0};  // heights, colours
    const Landscape* uploaded_ = nullptr;
};

}  // namespace fractals
