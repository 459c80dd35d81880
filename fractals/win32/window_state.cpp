#include "window_state.h"

namespace fractals {

namespace {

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

}  // namespace

KeyPress key_press(WPARAM key, LPARAM flags)
{
    // Bit 30 of the flags: the key was down already.
    return {key == VK_ESCAPE, is_modifier(key), (flags & (1 << 30)) != 0,
            GetKeyState(VK_CONTROL) < 0,
            key >= 'A' && key <= 'Z' ? static_cast<char>('a' + (key - 'A')) : '\0'};
}

bool window_seen(HWND window, bool shown)
{
    // Windows tells of a minimised or hidden window, and where it is; that
    // other windows cover it only as an empty clip box, on a desktop that
    // does not composite (a compositing one keeps every window whole).
    HDC dc = GetDC(window);
    RECT box{};
    const bool covered = dc != nullptr && GetClipBox(dc, &box) == NULLREGION;
    if (dc != nullptr) ReleaseDC(window, dc);
    return shown && !IsIconic(window) && !covered &&
           MonitorFromWindow(window, MONITOR_DEFAULTTONULL) != nullptr;
}

LocalTime local_time_now()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace fractals
