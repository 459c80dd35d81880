#pragma once

#include <windows.h>

#include "frame_loop.h"

namespace fractals {

// Draws `frame` over the whole client area, black while there is none yet.
void paint_frame(HDC target, const RECT& client, const Frame& frame);

}  // namespace fractals
