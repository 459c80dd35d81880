#include "fractal_window.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "catalog.h"

namespace fractals {

namespace {

constexpr wchar_t kWindowClass[] = L"FractalWindow";
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;

std::wstring title_of(int scene)
{
    // The titles are plain ASCII ("Fractal Kortiva").
    const std::string_view title = scene_info(scene).title;
    return std::wstring(title.begin(), title.end());
}

bool is_modifier(WPARAM key)
{
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK: return true;
    default: return false;
    }
}

void register_class(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    if (GetClassInfoExW(instance, kWindowClass, &window_class)) return;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kWindowClass;
    if (RegisterClassExW(&window_class) == 0) throw std::runtime_error("could not register the window class");
}

}  // namespace

FractalWindow::FractalWindow(HINSTANCE instance, int scene, int show)
{
    register_class(instance, procedure);
    RECT outer{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    CreateWindowExW(0, kWindowClass, title_of(scene).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                    outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, this);
    if (window_ == nullptr) throw std::runtime_error("could not create the window");
    // From the render thread: only ask for a repaint, which the window's own
    // thread carries out. The loop stops before the window goes.
    loop_ = std::make_unique<FrameLoop>(scene, [window = window_] { InvalidateRect(window, nullptr, FALSE); });
    RECT client{};
    GetClientRect(window_, &client);
    loop_->resize(client.right, client.bottom);
    ShowWindow(window_, show);
}

FractalWindow::~FractalWindow()
{
    loop_.reset();
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

LRESULT CALLBACK FractalWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<FractalWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FractalWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self != nullptr ? self->handle(message, wparam, lparam) : DefWindowProcW(window, message, wparam, lparam);
}

LRESULT FractalWindow::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // every pixel is painted from the frame
    case WM_PAINT:
        paint();
        return 0;
    case WM_SIZE:
        if (loop_ && LOWORD(lparam) > 0 && HIWORD(lparam) > 0) loop_->resize(LOWORD(lparam), HIWORD(lparam));
        return 0;
    case WM_KEYDOWN:
        on_key(wparam, lparam);
        return 0;
    case WM_DESTROY:
        loop_.reset();
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wparam, lparam);
    }
}

void FractalWindow::paint()
{
    PAINTSTRUCT paint_info{};
    HDC target = BeginPaint(window_, &paint_info);
    RECT client{};
    GetClientRect(window_, &client);
    loop_->with_front_frame([&](const Frame& frame) {
        if (frame.pixels.empty()) {
            FillRect(target, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            return;
        }
        BITMAPINFO layout{};
        layout.bmiHeader.biSize = sizeof layout.bmiHeader;
        layout.bmiHeader.biWidth = frame.width;
        layout.bmiHeader.biHeight = -frame.height;  // top row first
        layout.bmiHeader.biPlanes = 1;
        layout.bmiHeader.biBitCount = 32;
        layout.bmiHeader.biCompression = BI_RGB;
        // A frame drawn at a reduced size is smoothed as it is stretched.
        SetStretchBltMode(target, frame.width * 2 < client.right ? HALFTONE : COLORONCOLOR);
        SetBrushOrgEx(target, 0, 0, nullptr);
        StretchDIBits(target, 0, 0, client.right, client.bottom, 0, 0, frame.width, frame.height,
                      frame.pixels.data(), &layout, DIB_RGB_COLORS, SRCCOPY);
    });
    EndPaint(window_, &paint_info);
}

void FractalWindow::on_key(WPARAM key, LPARAM flags)
{
    if (key == VK_ESCAPE) {
        DestroyWindow(window_);
        return;
    }
    // A held key (bit 30: it was down already) would race through the
    // fractals; modifiers alone are not a choice.
    const bool repeated = (flags & (1 << 30)) != 0;
    if (repeated || is_modifier(key)) return;
    show_scene(next_scene(loop_->scene()));
}

void FractalWindow::show_scene(int scene)
{
    SetWindowTextW(window_, title_of(scene).c_str());
    loop_->set_scene(scene);
}

}  // namespace fractals
