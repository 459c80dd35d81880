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
    // Which of a still picture's `sample_count` samples this frame is, from
    // 1 (0: not one). A renderer that keeps the sums itself (the GPU) may
    // hand back the average of the samples so far instead of this one.
    int sample = 0;
    int sample_count = 0;
    // A band of rows of a taller picture, drawn as they are in the whole
    // picture: its height (0: this frame is the whole picture) and the
    // band's first row within it.
    int picture_height = 0;
    int first_row = 0;

    std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
    int full_height() const { return picture_height > 0 ? picture_height : height; }
    bool is_band() const { return first_row > 0 || full_height() > height; }
};

}  // namespace fractals
