#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "frame_loop.h"

namespace fractals {

// Draws frames over a window's client area. A frame drawn smaller than the
// window is stretched here, bilinearly, rather than by GDI's halftone mode,
// which under Wine takes longer than a frame's whole budget at 1920x1080.
class FramePainter {
public:
    // Draws `frame` over the whole client area, black while there is none yet.
    void paint(HDC target, const RECT& client, const Frame& frame);

private:
    std::vector<std::uint32_t> stretched_;
};

}  // namespace fractals
