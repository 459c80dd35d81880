#pragma once

#include <functional>

#include "gl_context.h"

namespace fractals {

// What the Win32 window hands the frame loop for drawing on the GPU: a maker
// of OpenGL 3.3 core contexts, called on whichever thread wants one.
std::function<GlContextOffer()> gpu_context_maker();

}  // namespace fractals
