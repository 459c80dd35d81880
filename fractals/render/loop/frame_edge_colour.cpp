/*
 * Averages the right column and bottom row of a frame into one 0x00RRGGBB colour, each edge pixel
 * counted once.
 */
#include "frame_edge_colour.h"

#include <cstddef>

namespace fractals {

std::uint32_t frame_edge_colour(const Frame& frame)
{
    // An empty frame, or a pixel buffer too short for its size, gives black before any pixel is
    // read.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() < static_cast<std::size_t>(frame.width) * frame.height)
        return 0;
    std::uint64_t red = 0, green = 0, blue = 0, count = 0;
    const auto add = [&](std::uint32_t pixel) {
        red += (pixel >> 16) & 0xff;
        green += (pixel >> 8) & 0xff;
        blue += pixel & 0xff;
        ++count;
    };
    const auto at = [&](int x, int y) {
        return frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
    };
    for (int y = 0; y < frame.height; ++y) add(at(frame.width - 1, y));
    // The corner is in the column already.
    for (int x = 0; x + 1 < frame.width; ++x) add(at(x, frame.height - 1));
    // Rounds to the nearest value: sums 255 and 0 over a count of 2 give (255 + 1) / 2 = 128. The
    // count is at least 1, because the column has height pixels.
    const auto mean = [&](std::uint64_t sum) {
        return static_cast<std::uint32_t>((sum + count / 2) / count);
    };
    return (mean(red) << 16) | (mean(green) << 8) | mean(blue);
}

}  // namespace fractals
