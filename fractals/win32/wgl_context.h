#pragma once

#include "gl_context.h"

namespace fractals {

// An OpenGL 3.3 core context made through WGL, on a hidden window of its own,
// or the reason there is none. Callable from any thread; the context is
// current nowhere when it comes back, and the thread that binds it must let it
// go (done_current) before it is destroyed, which may be on any thread.
GlContextOffer make_wgl_context();

}  // namespace fractals
