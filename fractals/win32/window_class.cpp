/*
 * Sizes the fractal window's opening client area and registers its window class.
 * opening_client_size scales 640x480 by the screen's vertical DPI. It then shrinks the result in
 * proportion when that size plus the frame would not fit the work area. register_window_class
 * registers the class once per instance, with double-click messages and full repaints on resize.
 */
#include "window_class.h"

#include <algorithm>
#include <stdexcept>

namespace fractals {

namespace {

constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;

}  // namespace

SIZE opening_client_size()
{
    HDC screen = GetDC(nullptr);
    int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    // A failed screen DC, or a non-positive answer, falls back to 96 DPI.
    if (dpi <= 0) dpi = USER_DEFAULT_SCREEN_DPI;
    SIZE client{MulDiv(kClientWidth, dpi, USER_DEFAULT_SCREEN_DPI),
                MulDiv(kClientHeight, dpi, USER_DEFAULT_SCREEN_DPI)};

    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return client;
    const LONG room_x = (work.right - work.left) - (frame.right - frame.left);
    const LONG room_y = (work.bottom - work.top) - (frame.bottom - frame.top);
    // With no room at all, or a size that already fits, the scaled size is returned unchanged.
    if (room_x <= 0 || room_y <= 0 || (client.cx <= room_x && client.cy <= room_y)) return client;
    // The tighter axis decides. For example, 960x720 with 480x700 of room gives min(0.5, 0.972) =
    // 0.5, so the result is 480x360.
    const double shrink = std::min(static_cast<double>(room_x) / static_cast<double>(client.cx),
                                   static_cast<double>(room_y) / static_cast<double>(client.cy));
    return {static_cast<LONG>(static_cast<double>(client.cx) * shrink),
            static_cast<LONG>(static_cast<double>(client.cy) * shrink)};
}

void register_window_class(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    // A class already registered for this instance is kept as it is, so a later call's procedure
    // is not used.
    if (GetClassInfoExW(instance, kFractalWindowClass, &window_class)) return;
    // A new size repaints the whole window: the last frame stretched over it.
    window_class.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kFractalWindowClass;
    if (RegisterClassExW(&window_class) == 0)
        throw std::runtime_error("could not register the window class");
}

}  // namespace fractals
