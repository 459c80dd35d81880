#pragma once

#include <cstdint>
#include <vector>

namespace fractals {

// A finished frame: what a window shows until the next one is complete.
struct Frame {
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows of `width`
    int width = 0;
    int height = 0;
    int scene = 0;
    // The size it was drawn for: larger than width x height when the window
    // is too large to draw in full at the frame rate.
    int target_width = 0;
    int target_height = 0;
    int samples = 1;  // averaged per pixel, when a still picture has been sharpened
};

}  // namespace fractals
