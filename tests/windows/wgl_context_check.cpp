// The WGL context the fractal programs draw with on the GPU: made on one
// thread, bound and drawn with on another, handed back, destroyed elsewhere;
// its GL functions all come through proc_address, as the renderer's do.
//
//   wgl_context_check                   a 3.3 core context, drawn with
//   wgl_context_check --expect-refusal  the driver offers no 3.3 core context
//                                       (MESA_GL_VERSION_OVERRIDE=3.0): a reason,
//                                       no context, no crash
#include <windows.h>
// After windows.h, for APIENTRY.
#include <GL/glcorearb.h>
#include <GL/wglext.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "driver/checks.h"
#include "hidden_gl_windows.h"
#include "wgl_context.h"

namespace {

using rivaroz::wine_test::Checks;

// A pixel as read back: channels 0..255.
struct Rgba {
    int r, g, b, a;
};

// A colour that no blank or default framebuffer has.
constexpr float kClear[4] = {0.2f, 0.4f, 0.6f, 1.0f};
// kClear scaled to bytes: 0.2, 0.4, 0.6 and 1.0 times 255 give 51, 102, 153 and 255.
constexpr Rgba kCleared{51, 102, 153, 255};

// Colour channels may differ by one, to absorb how the driver rounds floats to bytes, but alpha
// must match exactly. For example, 52,101,153,255 passes and 51,102,153,254 fails.
bool close_to(const Rgba& got, const Rgba& wanted)
{
    return std::abs(got.r - wanted.r) <= 1 && std::abs(got.g - wanted.g) <= 1 &&
           std::abs(got.b - wanted.b) <= 1 && got.a == wanted.a;
}

// Writes a colour as "51,102,153,255" for failure messages.
std::string text(const Rgba& colour)
{
    return std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
           std::to_string(colour.b) + "," + std::to_string(colour.a);
}

// The functions drawn with, every one through the context's proc_address.
struct Gl {
    // Each pointer stays null until load_all fills it. draw stops before calling any of them when
    // a name is reported missing.
    PFNGLGETSTRINGPROC GetString = nullptr;
    PFNGLGETINTEGERVPROC GetIntegerv = nullptr;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLVIEWPORTPROC Viewport = nullptr;
    PFNGLCLEARCOLORPROC ClearColor = nullptr;
    PFNGLCLEARPROC Clear = nullptr;
    PFNGLREADPIXELSPROC ReadPixels = nullptr;
    PFNGLGETERRORPROC GetError = nullptr;

    // Function is deduced from the member passed in, so one template casts proc_address's untyped
    // result to each pointer type. It reports whether the name was found.
    template <class Function>
    static bool load(fractals::GlContext& context, Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(context.proc_address(name));
        return function != nullptr;
    }

    // The names of the functions it could not find, or empty.
    std::string load_all(fractals::GlContext& context)
    {
        // Missing names are joined by single spaces, for example "glGenFramebuffers
        // glBindFramebuffer".
        std::string missing;
        // A generic lambda, so a single helper takes pointers of every type.
        const auto take = [&](auto& function, const char* name) {
            if (!load(context, function, name))
                missing += std::string(missing.empty() ? "" : " ") + name;
        };
        // OpenGL 1.1, from opengl32.dll itself...
        take(GetString, "glGetString");
        take(GetIntegerv, "glGetIntegerv");
        take(Viewport, "glViewport");
        take(ClearColor, "glClearColor");
        take(Clear, "glClear");
        take(ReadPixels, "glReadPixels");
        take(GetError, "glGetError");
        // ... and later, from the driver.
        take(GenFramebuffers, "glGenFramebuffers");
        take(BindFramebuffer, "glBindFramebuffer");
        take(GenRenderbuffers, "glGenRenderbuffers");
        take(BindRenderbuffer, "glBindRenderbuffer");
        take(RenderbufferStorage, "glRenderbufferStorage");
        take(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
        take(CheckFramebufferStatus, "glCheckFramebufferStatus");
        // Empty only when all fourteen names resolved.
        return missing;
    }

    // A null from glGetString becomes an empty string rather than being handed to std::string.
    // draw then treats an empty renderer as a failed check.
    std::string string(GLenum name) const
    {
        const auto* value = reinterpret_cast<const char*>(GetString(name));
        return value != nullptr ? value : "";
    }

    // Reads from whichever framebuffer is bound for reading. The zeroed buffer means a read that
    // writes nothing gives 0,0,0,0, which close_to rejects.
    Rgba pixel(int x, int y) const
    {
        unsigned char rgba[4] = {0, 0, 0, 0};
        ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
};

// A framebuffer of the context's own, cleared to kClear: its name, or 0.
GLuint clear_framebuffer(const Gl& gl)
{
    // Name 0 is the default framebuffer, so the function can return it to mean "incomplete". Any
    // valid object it makes has a nonzero name.
    GLuint framebuffer = 0, colour = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.GenRenderbuffers(1, &colour);
    gl.BindRenderbuffer(GL_RENDERBUFFER, colour);
    // An 8 x 8 RGBA8 colour buffer is enough for the single-pixel reads.
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 8, 8);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // The framebuffer is left bound even on success, so draw's read that follows comes from it and
    // not from the window's framebuffer.
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return 0;
    // The viewport is matched to the 8 x 8 storage so that the clear covers all of it.
    gl.Viewport(0, 0, 8, 8);
    gl.ClearColor(kClear[0], kClear[1], kClear[2], kClear[3]);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    return framebuffer;
}

// Joins before returning. Captures by reference therefore stay valid, and each step's thread has
// ended, with whatever it left current, before the caller goes on.
template <class Body>
void on_another_thread(Body body)
{
    std::thread thread(body);
    thread.join();
}

// Binds and draws on the calling thread; returns the framebuffer drawn into.
GLuint draw(Checks& checks, fractals::GlContext& context, Gl& gl, const char* thread)
{
    const std::string where = std::string(" on ") + thread;
    // Everything after this acts on the context current on this thread, so binding comes first.
    // GetLastError gives the Win32 reason when binding fails.
    if (!checks.expect(context.make_current(), "the context is made current" + where,
                       "error " + std::to_string(GetLastError())))
        return 0;
    // Pointers are loaded only once the context is current on this thread, and they are reloaded
    // on each call, since each draw may run on a new thread.
    const std::string missing = gl.load_all(context);
    if (!checks.expect(missing.empty(), "every GL function is found through proc_address", missing))
        return 0;
    // A made-up name checks that a lookup miss comes back as null rather than as some other
    // pointer.
    checks.expect(context.proc_address("glNoSuchFunctionRIVAROZ") == nullptr,
                  "proc_address answers null for a function that does not exist");
    const std::string renderer = gl.string(GL_RENDERER), version = gl.string(GL_VERSION);
    std::printf("     GL_RENDERER %s\n     GL_VERSION  %s\n", renderer.c_str(), version.c_str());
    checks.expect(!renderer.empty(), "GL_RENDERER is readable");
    GLint major = 0, minor = 0, profile = 0;
    // GL_MAJOR_VERSION and GL_MINOR_VERSION are queried as integers rather than parsed from the
    // version string. For example, 4.6 and 3.3 pass; 3.2 fails.
    gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    gl.GetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    checks.expect(major > 3 || (major == 3 && minor >= 3), "the context is OpenGL 3.3 or later",
                  std::to_string(major) + "." + std::to_string(minor));
    checks.expect((profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0, "the context has the core profile",
                  "profile mask " + std::to_string(profile));
    // The WGL extension list is fetched through proc_address too, and asked of the device context
    // now current.
    const auto wgl_extensions = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        context.proc_address("wglGetExtensionsStringARB"));
    const std::string extensions =
        wgl_extensions != nullptr ? wgl_extensions(wglGetCurrentDC()) : "";
    // The reset strategy is required only when the driver advertises robustness; otherwise a note
    // is printed and no check fails.
    if (extensions.find("WGL_ARB_create_context_robustness") != std::string::npos) {
        GLint strategy = 0;
        gl.GetIntegerv(GL_RESET_NOTIFICATION_STRATEGY, &strategy);
        checks.expect(strategy == GL_LOSE_CONTEXT_ON_RESET,
                      "the context tells when the driver resets it",
                      "reset notification strategy " + std::to_string(strategy));
    } else {
        std::printf("     the driver cannot tell when it resets a context\n");
    }
    const GLuint framebuffer = clear_framebuffer(gl);
    if (!checks.expect(framebuffer != 0, "a framebuffer of its own is complete")) return 0;
    // Pixel (3, 5) lies inside the 8 x 8 buffer that was just cleared.
    const Rgba got = gl.pixel(3, 5);
    checks.expect(close_to(got, kCleared), "the cleared framebuffer reads back its colour" + where,
                  "got " + text(got) + ", expected " + text(kCleared));
    // Checked last, so an error raised by any earlier call in draw fails it.
    checks.expect_equal(gl.GetError(), GL_NO_ERROR, "no GL error");
    // The name is returned so the first thread can bind the same object again after the handover;
    // it belongs to this one context.
    return framebuffer;
}

// Context binding is per thread, so this answers only for the calling thread.
bool current_nowhere_here()
{
    return wglGetCurrentContext() == nullptr;
}

int check_context()
{
    Checks checks;
    checks.section("a context made on a thread that then ends");
    // Filled on the worker thread and read only after the join.
    fractals::GlContextOffer offer;
    bool left_unbound = false;
    on_another_thread([&] {
        offer = fractals::make_wgl_context();
        // Asked on the thread that made the context, before that thread ends.
        left_unbound = current_nowhere_here();
    });
    // Nothing further can run without a context, so the whole check ends here.
    if (!checks.expect(offer.context != nullptr && offer.failure.empty(),
                       "make_wgl_context gives a context", offer.failure))
        return 1;
    checks.expect(left_unbound, "it comes back current nowhere");
    // Looked up by class after the making thread has ended, to show the window outlives that
    // thread.
    HWND hidden = FindWindowW(fractals::kHiddenGlWindowClass, nullptr);
    checks.expect(hidden != nullptr && !IsWindowVisible(hidden), "its window is there, and hidden");

    checks.section("bound and drawn with on a render thread");
    Gl gl;
    GLuint framebuffer = 0;
    bool let_go = false;
    on_another_thread([&] {
        framebuffer = draw(checks, *offer.context, gl, "the render thread");
        // Released on the same thread before it ends, so that the first thread can bind the
        // context next.
        offer.context->done_current();
        let_go = current_nowhere_here();
    });
    checks.expect(let_go, "done_current lets the render thread go of it");
    // 0 means draw stopped early, and the handover below needs its framebuffer.
    if (framebuffer == 0) return 1;

    checks.section("handed back to the first thread, with what was drawn");
    fractals::GlContextOffer second;
    if (checks.expect(offer.context->make_current(),
                      "the context is made current on the first thread")) {
        // Binding the render thread's framebuffer object here works only because it is the same
        // context, now current on another thread. The whole 8 x 8 was cleared, so pixel (0, 0)
        // holds the colour too.
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        const Rgba got = gl.pixel(0, 0);
        checks.expect(close_to(got, kCleared),
                      "the render thread's framebuffer still holds its colour", "got " + text(got));

        checks.section("a second context, made while the first is bound");
        // Noted before the second make_wgl_context, to show that making a context leaves this
        // thread's binding as it was.
        const HGLRC bound = wglGetCurrentContext();
        second = fractals::make_wgl_context();
        checks.expect(second.context != nullptr, "make_wgl_context gives a second context",
                      second.failure);
        checks.expect(wglGetCurrentContext() == bound,
                      "the first context stays bound on this thread");
        if (second.context != nullptr) {
            // A separate table, since its pointers come from the second context's proc_address.
            // Its framebuffer result is not used; draw records its own checks.
            Gl second_gl;
            on_another_thread([&] {
                draw(checks, *second.context, second_gl, "a second render thread");
                second.context->done_current();
            });
        }
        offer.context->done_current();
        checks.expect(current_nowhere_here(), "done_current lets the first thread go of it");
    }

    checks.section("each destroyed on a thread of its own, the first where it is bound");
    // One hidden window per live context: two now.
    checks.expect_equal(hidden_gl_windows(), 2, "each context has a hidden window");
    // Destroyed on a thread where it is not bound, after it was released on its render thread.
    on_another_thread([&] { second.context.reset(); });
    checks.expect_equal(hidden_gl_windows(), 1, "the second context takes its window with it");
    bool let_go_there = false;
    on_another_thread([&] {
        // Bound first, so the destruction happens while the context is current on the destroying
        // thread. The check requires both the binding and the release.
        const bool bound = offer.context->make_current();
        offer.context.reset();
        let_go_there = bound && current_nowhere_here();
    });
    checks.expect(let_go_there, "the thread it was bound on is let go of it");
    checks.expect_equal(hidden_gl_windows(), 0,
                        "no hidden window is left once every context is gone");

    // Unlike launch_program_check, this reports passes out of the total.
    std::printf("\n%d of %d checks passed\n", checks.total() - checks.failures(), checks.total());
    return checks.failures() == 0 ? 0 : 1;
}

int check_refusal()
{
    Checks checks;
    checks.section("a driver without OpenGL 3.3 core");
    fractals::GlContextOffer offer;
    // Made on another thread, as in check_context, so a failure there must still clean up its
    // window.
    on_another_thread([&] { offer = fractals::make_wgl_context(); });
    std::printf("     reason: %s\n", offer.failure.c_str());
    checks.expect(offer.context == nullptr, "make_wgl_context gives no context");
    checks.expect(offer.failure.find("3.3 core") != std::string::npos &&
                      offer.failure.find('\n') == std::string::npos,
                  "its reason is one line that names the 3.3 core context", offer.failure);
    checks.expect_equal(hidden_gl_windows(), 0, "no hidden window is left behind");
    std::printf("\n%d of %d checks passed\n", checks.total() - checks.failures(), checks.total());
    return checks.failures() == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // No argument means the full context check.
    const std::wstring_view mode = argc > 1 ? argv[1] : L"";
    if (mode == L"--expect-refusal") return check_refusal();
    // Any argument but --expect-refusal is a usage error, with exit code 2 rather than the 1 of
    // failed checks.
    if (!mode.empty()) {
        std::fprintf(stderr, "usage: wgl_context_check [--expect-refusal]\n");
        return 2;
    }
    return check_context();
}
