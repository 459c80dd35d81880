// The GPU tests' context under Wine: a WGL one, made as the Windows
// programs make theirs (make_wgl_context), so the agreement with the CPU is
// checked through the same loader and the same hand-over between threads.
#include <gtest/gtest.h>

#include "gpu_test_context.h"
#include "wgl_context.h"

std::unique_ptr<fractals::GlContext> test_gl_context()
{
    fractals::GlContextOffer offer = fractals::make_wgl_context();
    if (!offer.context) ADD_FAILURE() << "no OpenGL context: " << offer.failure;
    return std::move(offer.context);
}
