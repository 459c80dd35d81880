/*
 * Turns a planned frame into Win32 style bits and places a window so that its client area lands on
 * a planned rectangle. place_client_area first trusts AdjustWindowRectEx and compares the result
 * with the real client area on screen. Only when the two differ does it measure the actual borders
 * and place the window again.
 */
#include "backends/win32/window_frame.h"

namespace rivaroz::win32 {
namespace {

void move_to(HWND window, const RECT& outer)
{
    SetWindowPos(window, nullptr, outer.left, outer.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT client_on_screen(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

bool same_rect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

FrameStyle frame_style_for(const ui::PlannedFrame& planned, bool in_task_bar)
{
    FrameStyle frame;
    // Without a title bar only WS_POPUP is set, so resizable has no effect; the box flags are
    // still added after this.
    if (!planned.title_bar) {
        frame.style = WS_POPUP;
    } else {
        frame.style = WS_OVERLAPPED | WS_CAPTION;
        if (planned.resizable) frame.style |= WS_THICKFRAME;
    }
    if (planned.control_box) frame.style |= WS_SYSMENU;
    if (planned.minimise_box) frame.style |= WS_MINIMIZEBOX;
    if (planned.maximise_box) frame.style |= WS_MAXIMIZEBOX;
    frame.ex_style = in_task_bar ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    return frame;
}

void place_client_area(HWND window, const ui::Rect& planned, const FrameStyle& style)
{
    // Planned rectangles give width and height, while RECT wants right and bottom; left 10 with
    // width 100 gives right 110.
    const RECT client{planned.left, planned.top, planned.left + planned.width,
                      planned.top + planned.height};
    const bool has_menu = GetMenu(window) != nullptr;
    RECT outer = client;
    AdjustWindowRectEx(&outer, style.style, has_menu, style.ex_style);
    move_to(window, outer);
    // When the measured client area already matches, the single move is enough.
    if (same_rect(client_on_screen(window), client)) {
        return;
    }
    // A menu bar that wraps onto more rows than AdjustWindowRectEx counts
    // pushes the client area down. Measure the real frame on a window tall
    // enough for any menu, then place again.
    RECT tall = outer;
    tall.bottom += 1000;
    move_to(window, tall);
    const RECT measured = client_on_screen(window);
    RECT frame{};
    GetWindowRect(window, &frame);
    // Each outer side is the client side pushed out by the border measured on that side. For
    // example, a client top of 50 with a measured client top of 80 under a frame top of 30 gives
    // an outer top of 20.
    outer = {client.left - (measured.left - frame.left), client.top - (measured.top - frame.top),
             client.right + (frame.right - measured.right),
             client.bottom + (frame.bottom - measured.bottom)};
    move_to(window, outer);
}

}  // namespace rivaroz::win32
