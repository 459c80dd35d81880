#pragma once

#include <cstdint>
#include <vector>

#include "frame.h"

namespace fractals {

struct WindowPicture {
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows of `width`
    int width = 0;
    int height = 0;
};

// `frame` at the size it was drawn for, as the window shows it: a frame drawn
// smaller is scaled up bilinearly, one of the full size is copied as it is.
WindowPicture at_window_size(const Frame& frame);

}  // namespace fractals
