#pragma once

#include "gl_context.h"

namespace fractals {

// An OpenGL 3.3 core context of Qt's (QOpenGLContext on a QOffscreenSurface),
// or the reason there is none. Call on the GUI thread; the context is current
// nowhere and follows whichever thread makes it current.
GlContextOffer make_qt_gl_context();

}  // namespace fractals
