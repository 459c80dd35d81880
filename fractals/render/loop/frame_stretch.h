#pragma once

#include <cstdint>
#include <vector>

#include "frame.h"

namespace fractals {

// Stretches `frame` over `width` x `height` pixels of `target` (resized to
// fit), bilinearly, with pixel centres on pixel centres: what a window shows
// of a frame drawn smaller than itself, or of the last one while a grown
// window waits for a frame of its new size. For a toolkit whose own smooth
// stretching is too slow to keep up with the frames (GDI's halftone under
// Wine takes 33 ms at 1920x1080, this a few).
void stretch_frame(const Frame& frame, int width, int height, std::vector<std::uint32_t>& target);

}  // namespace fractals
