#pragma once

#include <windows.h>

#include <vector>

#include "ui/geometry.h"

namespace rivaroz::win32 {

// What a container (a window's client area or a Frame) draws itself, beneath
// its child windows: the background colour, its picture and its lines.
struct Surface {
    HBITMAP picture = nullptr;       // drawn at its natural size from the top left
    std::vector<ui::Segment> lines;  // in pixels
    // Frames, combo boxes and buttons lie above the surface and are not
    // painted under.
    std::vector<HWND> covering_children;
    // These show the surface through their background, so they are redrawn
    // on top of whatever part of it was painted again.
    std::vector<HWND> transparent_labels;
};

// Handles WM_PAINT for `window`.
void paint_surface(HWND window, const Surface& surface);

}  // namespace rivaroz::win32
