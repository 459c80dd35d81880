#pragma once

#include <memory>

#include "gl_context.h"

// A real OpenGL 3.3 core context as the Qt programs make theirs (the tests
// of the GPU run in a QGuiApplication on an X server); a test failure and
// nothing if there is none.
std::unique_ptr<fractals::GlContext> test_gl_context();
