#include "wgl_context.h"

#include <windows.h>
// After windows.h, which the WGL header needs.
#include <GL/gl.h>
#include <GL/wglext.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

#include "hidden_gl_window.h"

namespace fractals {

namespace {

template <class Function>
Function function_cast(PROC address)
{
    // By way of void (*)(), which any function pointer type may be cast from.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// wglGetProcAddress answers a few small numbers besides null for what it does
// not know; the OpenGL 1.1 functions come only from opengl32.dll itself.
PROC gl_entry_point(const char* name)
{
    const PROC address = wglGetProcAddress(name);
    const auto value = reinterpret_cast<std::intptr_t>(address);
    if (value < -1 || value > 3) return address;
    static const HMODULE opengl = GetModuleHandleW(L"opengl32.dll");
    return opengl != nullptr ? GetProcAddress(opengl, name) : nullptr;
}

class WglContext final : public GlContext {
public:
    WglContext(std::unique_ptr<HiddenGlWindow> window, HGLRC context)
        : window_(std::move(window)), context_(context)
    {}
    ~WglContext() override { wglDeleteContext(context_); }
    WglContext(const WglContext&) = delete;
    WglContext& operator=(const WglContext&) = delete;

    bool make_current() override { return wglMakeCurrent(window_->dc(), context_) != FALSE; }
    void done_current() override
    {
        if (wglGetCurrentContext() == context_) wglMakeCurrent(nullptr, nullptr);
    }
    void* proc_address(const char* name) override
    {
        return reinterpret_cast<void*>(gl_entry_point(name));
    }

private:
    std::unique_ptr<HiddenGlWindow> window_;  // outlives the context
    HGLRC context_;
};

std::string gl_text(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "?";
}

// The driver's last error, " (error 0x2095)", when it set one.
std::string error_suffix(DWORD error)
{
    if (error == 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, " (error 0x%lx)", static_cast<unsigned long>(error));
    return text;
}

bool has_wgl_extension(HDC dc, std::string_view name)
{
    const auto extensions = function_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        gl_entry_point("wglGetExtensionsStringARB"));
    const char* list = extensions != nullptr ? extensions(dc) : nullptr;
    if (list == nullptr) return false;
    const std::string_view names(list);
    for (std::size_t at = names.find(name); at != std::string_view::npos;
         at = names.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || names[at - 1] == ' ') && (end == names.size() || names[end] == ' '))
            return true;
    }
    return false;
}

std::array<int, 9> core_attributes(bool lost_on_reset)
{
    return {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 3,
            WGL_CONTEXT_PROFILE_MASK_ARB, WGL_CONTEXT_CORE_PROFILE_BIT_ARB,
            // The list ends here when not asked.
            lost_on_reset ? WGL_CONTEXT_RESET_NOTIFICATION_STRATEGY_ARB : 0,
            WGL_LOSE_CONTEXT_ON_RESET_ARB, 0};
}

// Through a legacy context, which is what gives wglCreateContextAttribsARB.
HGLRC create_core_context(HDC dc, std::string& failure)
{
    HGLRC legacy = wglCreateContext(dc);
    if (legacy == nullptr || !wglMakeCurrent(dc, legacy)) {
        failure = "el controlador no da ningún contexto OpenGL (error " +
                  std::to_string(GetLastError()) + ")";
        if (legacy != nullptr) wglDeleteContext(legacy);
        return nullptr;
    }
    // Names the driver in the reason, a software one ("GDI Generic") included.
    const std::string driver = gl_text(GL_RENDERER) + ", OpenGL " + gl_text(GL_VERSION);
    const auto create = function_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC>(
        gl_entry_point("wglCreateContextAttribsARB"));
    HGLRC core = nullptr;
    if (create == nullptr) {
        failure =
            "el controlador OpenGL (" + driver +
            ") no ofrece wglCreateContextAttribsARB, sin el que no hay contexto OpenGL 3.3 core";
    } else {
        // Asked to tell when the driver resets it (glGetGraphicsResetStatus)
        // where it can; a driver that refuses that is asked again without.
        if (has_wgl_extension(dc, "WGL_ARB_create_context_robustness"))
            core = create(dc, nullptr, core_attributes(true).data());
        SetLastError(0);
        if (core == nullptr) core = create(dc, nullptr, core_attributes(false).data());
        if (core == nullptr)
            failure = "el controlador OpenGL (" + driver + ") rechaza un contexto OpenGL 3.3 core" +
                      error_suffix(GetLastError());
    }
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(legacy);
    return core;
}

}  // namespace

GlContextOffer make_wgl_context()
{
    GlContextOffer offer;
    std::unique_ptr<HiddenGlWindow> window = HiddenGlWindow::open(offer.failure);
    if (window == nullptr) return offer;
    // A context the calling thread had bound is bound again afterwards.
    HDC previous_dc = wglGetCurrentDC();
    HGLRC previous_context = wglGetCurrentContext();
    HGLRC context = create_core_context(window->dc(), offer.failure);
    if (previous_context != nullptr) wglMakeCurrent(previous_dc, previous_context);
    if (context != nullptr)
        offer.context = std::make_unique<WglContext>(std::move(window), context);
    return offer;
}

}  // namespace fractals
