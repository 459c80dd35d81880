#pragma once

#include <cstddef>
#include <cstdint>

namespace fractals {

// Pixels the renderer writes: 32 bits each, 0xAARRGGBB as a native integer
// (the layout of QImage::Format_RGB32 and of a 32-bit Windows DIB), rows of
// `stride` pixels, top row first.
struct FrameView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    // Where in each pixel its ray goes, from the pixel's centre, in pixels:
    // samples of a still picture are averaged from several of these.
    float sample_x = 0.0f;
    float sample_y = 0.0f;

    std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
};

}  // namespace fractals
