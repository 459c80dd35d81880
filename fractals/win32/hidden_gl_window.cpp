/*
 * Opens a hidden window with an OpenGL pixel format on a thread of its own, and keeps that thread
 * pumping messages until the object is destroyed. open starts the thread, which registers the
 * class, creates the window and sets the pixel format, then reports through a promise. open waits
 * on the future and then either joins a failed thread or keeps the handles. The destructor closes
 * the window, which ends the pump, and then joins the thread.
 */
#include "hidden_gl_window.h"

#include <future>
#include <system_error>

namespace fractals {

namespace {

// Destroying the window quits its thread's message loop, which is how the destructor ends the
// thread.
LRESULT CALLBACK hidden_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Appends the Windows error code in decimal; for example, 5 gives " (error 5)".
std::string with_error(const char* what, DWORD error)
{
    return std::string(what) + " (error " + std::to_string(error) + ")";
}

struct Opened {
    HWND window = nullptr;
    HDC dc = nullptr;
    DWORD thread = 0;
    std::string failure;
};

bool register_hidden_class(HINSTANCE instance)
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    // If this or an earlier open already registered the class, it is left as it is.
    if (GetClassInfoExW(instance, kHiddenGlWindowClass, &window_class)) return true;
    // Its own device context, kept for the window's life: the one every
    // thread binds the context with.
    window_class.style = CS_OWNDC;
    window_class.lpfnWndProc = hidden_window_procedure;
    window_class.hInstance = instance;
    window_class.lpszClassName = kHiddenGlWindowClass;
    // Two threads may register it at once.
    return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool set_gl_pixel_format(HDC dc)
{
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 32;
    wanted.cDepthBits = 24;
    wanted.cStencilBits = 8;
    wanted.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(dc, &wanted);
    // An index of 0 means no format matched at all.
    if (format == 0) return false;
    // The closest format may still be one without OpenGL.
    PIXELFORMATDESCRIPTOR chosen{};
    if (DescribePixelFormat(dc, format, sizeof chosen, &chosen) == 0 ||
        (chosen.dwFlags & PFD_SUPPORT_OPENGL) == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return false;
    }
    return SetPixelFormat(dc, format, &chosen) != FALSE;
}

Opened open_on_this_thread()
{
    Opened opened;
    // Recorded so that the destructor can post WM_QUIT to this thread if the window cannot take
    // WM_CLOSE.
    opened.thread = GetCurrentThreadId();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!register_hidden_class(instance)) {
        opened.failure = with_error("no se pudo registrar la clase de la ventana oculta de OpenGL",
                                    GetLastError());
        return opened;
    }
    HWND window =
        CreateWindowExW(0, kHiddenGlWindowClass, L"", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        0, 0, 16, 16, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        opened.failure = with_error("no se pudo crear la ventana oculta de OpenGL", GetLastError());
        return opened;
    }
    HDC dc = GetDC(window);
    if (dc == nullptr || !set_gl_pixel_format(dc)) {
        opened.failure =
            with_error("la pantalla no ofrece ningún formato de píxel con OpenGL", GetLastError());
        // Destroyed here, on its own thread, before the thread returns without pumping.
        DestroyWindow(window);
        return opened;
    }
    opened.window = window;
    opened.dc = dc;
    return opened;
}

}  // namespace

std::unique_ptr<HiddenGlWindow> HiddenGlWindow::open(std::string& failure)
{
    std::unique_ptr<HiddenGlWindow> hidden(new HiddenGlWindow);
    std::promise<Opened> promise;
    std::future<Opened> result = promise.get_future();
    try {
        // The promise is moved into the thread, and set_value comes before the message loop, so
        // open never waits on the loop.
        hidden->thread_ = std::thread([promise = std::move(promise)]() mutable {
            Opened opened = open_on_this_thread();
            const bool is_open = opened.window != nullptr;
            promise.set_value(std::move(opened));
            // A failed open ends the thread at once, and open then joins it.
            if (!is_open) return;
            // Pumped, so that messages sent to every window never wait on it.
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        });
    } catch (const std::system_error& error) {
        failure =
            std::string("no se pudo crear el hilo de la ventana oculta de OpenGL: ") + error.what();
        return nullptr;
    }
    // Blocks until the thread has either made the window or failed.
    Opened opened = result.get();
    if (opened.window == nullptr) {
        hidden->thread_.join();
        failure = opened.failure;
        return nullptr;
    }
    hidden->window_ = opened.window;
    hidden->dc_ = opened.dc;
    hidden->thread_id_ = opened.thread;
    return hidden;
}

HiddenGlWindow::~HiddenGlWindow()
{
    // An object whose thread was already joined or never started, as on open's failure paths, has
    // nothing to end.
    if (!thread_.joinable()) return;
    // The window is destroyed by its own thread, which then ends.
    if (!PostMessageW(window_, WM_CLOSE, 0, 0)) PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    // Waits for the pump to end: WM_CLOSE reaches DefWindowProcW, which destroys the window, and
    // its WM_DESTROY posts the quit.
    thread_.join();
}

}  // namespace fractals
