#pragma once

#include <cstdint>
#include <vector>

#include "frame.h"

namespace fractals {

// A part of a picture, in its pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Stretches `frame` over a picture of `width` x `height` pixels, bilinearly,
// with pixel centres on pixel centres, and puts the `part` of it that is
// wanted (clipped to the picture) in `target`, rows of the clipped part's
// width; returns that clipped part. What a window shows of a frame drawn
// smaller than itself, or of the last one while a grown window waits for a
// frame of its new size: only what is on the screen is made, and the threads
// drawing frames are left alone (GDI's halftone takes 33 ms at 1920x1080
// under Wine; Qt's smooth drawing of an image spreads over threads of its own
// that take cores from the frames; this takes 5 ms on the window's thread).
PixelRect stretch_frame(const Frame& frame, int width, int height, PixelRect part,
                        std::vector<std::uint32_t>& target);

// What a window of `width` x `height` pixels shows of `frame` for its `part`
// being painted: rows of `rect.width` pixels to put at `rect`. A frame of the
// window's size is shown as it is, whole; any other is stretched, the part
// only, into `scratch`.
struct WindowPixels {
    const std::uint32_t* pixels = nullptr;
    PixelRect rect;
};
WindowPixels window_pixels(const Frame& frame, int width, int height, PixelRect part,
                           std::vector<std::uint32_t>& scratch);

}  // namespace fractals
