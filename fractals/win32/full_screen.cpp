/*
 * Switches a window between its framed placement and a borderless popup covering its nearest
 * monitor. Each call to toggle flips the state. On the way in it saves the placement so that the
 * way out can restore it.
 */
#include "full_screen.h"

namespace fractals {

void FullScreen::toggle(HWND window)
{
    // Full screen on the monitor the window is on.
    if (!on_) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        placement_.length = sizeof placement_;
        // If either query fails, nothing changes and on_ stays false, so the next toggle tries
        // again.
        if (!GetWindowPlacement(window, &placement_) ||
            !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
            return;
        }
        SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        const RECT& area = monitor.rcMonitor;
        SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
        on_ = true;
    } else {
        SetWindowLongPtrW(window, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetWindowPlacement(window, &placement_);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        on_ = false;
    }
}

}  // namespace fractals
