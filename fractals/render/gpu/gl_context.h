#pragma once

#include <memory>
#include <string>

namespace fractals {

// An OpenGL 3.3 core context made by a window layer (Qt or WGL) for the
// renderer, which binds it to whichever thread draws. The renderer draws into
// framebuffers of its own, so the surface behind the context is never shown.
class GlContext {
public:
    virtual ~GlContext() = default;
    // Binds the context to the calling thread; false if it is lost.
    virtual bool make_current() = 0;
    virtual void done_current() = 0;
    // An entry point of the GL by name, or null.
    virtual void* proc_address(const char* name) = 0;
};

// What a window layer could make: a context, or the reason there is none
// (in English or Spanish, one line, for stderr).
struct GlContextOffer {
    std::unique_ptr<GlContext> context;
    std::string failure;
};

}  // namespace fractals
