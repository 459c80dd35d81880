/*
 * Fills the GL function table through a context's lookup of entry points by name, and reads a GL
 * string so that a null result becomes empty.
 */
#include "gl_api.h"

#include "gl_context.h"

namespace fractals {

std::string GlFunctions::load(GlContext& context)
{
    std::string missing;
    const auto fetch = [&](auto& entry, const char* name) {
        entry =
            reinterpret_cast<std::remove_reference_t<decltype(entry)>>(context.proc_address(name));
        // Every entry is still fetched, but only the first name that comes back null is kept.
        if (entry == nullptr && missing.empty()) missing = name;
    };
#define FRACTALS_GL_LOAD(type, name) fetch(name, "gl" #name);
    FRACTALS_GL_FUNCTIONS(FRACTALS_GL_LOAD)
#undef FRACTALS_GL_LOAD
    GetGraphicsResetStatus = reinterpret_cast<PFNGLGETGRAPHICSRESETSTATUSPROC>(
        context.proc_address("glGetGraphicsResetStatus"));
    return missing;
}

std::string gl_string(const GlFunctions& gl, GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(gl.GetString(name));
    return text != nullptr ? text : "";
}

}  // namespace fractals
