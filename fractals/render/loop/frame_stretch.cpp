/*
 * Scales a frame bilinearly onto a window-sized picture, making only the requested part of it.
 * taps works out, once per target column and once per target row, the two source neighbours and a
 * weight in 256ths. stretch_frame blends each needed source row across with stretch_row, then
 * blends pairs of those stretched rows down, reusing them from one target row to the next.
 * window_pixels skips all of this when the frame already has the window's size.
 */
#include "frame_stretch.h"

#include <algorithm>
#include <cstddef>

namespace fractals {

namespace {

// Where each target column or row samples the source: the two neighbours and
// the second's weight, in 256ths.
struct Taps {
    std::vector<int> first, second;
    std::vector<std::uint32_t> weight;
};

// Target pixel i samples source position (i + 0.5) * source / target - 0.5, clamped to the source:
// with source 320, target 640 and i = 3 that is 1.25, so first 1, second 2, weight 64. `from`
// limits the work to the clipped part.
Taps taps(int source, int target, int from, int count)
{
    Taps t;
    t.first.resize(static_cast<std::size_t>(count));
    t.second.resize(static_cast<std::size_t>(count));
    t.weight.resize(static_cast<std::size_t>(count));
    const double scale = static_cast<double>(source) / target;
    for (int i = from; i < from + count; ++i) {
        const double at = std::clamp((i + 0.5) * scale - 0.5, 0.0, source - 1.0);
        const int first = static_cast<int>(at);
        const auto index = static_cast<std::size_t>(i - from);
        t.first[index] = first;
        t.second[index] = std::min(first + 1, source - 1);
        // The weight rounds to 0..256, and 256 takes the second neighbour alone.
        t.weight[index] = static_cast<std::uint32_t>((at - first) * 256.0 + 0.5);
    }
    return t;
}

// a + (b - a) * w / 256, rounded, in each of the four 8-bit channels, two at
// a time in the halves of a 32-bit word.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    constexpr std::uint32_t kHalf = 0x00800080u;
    const std::uint32_t keep = 256 - w;
    // Each 16-bit half holds at most 255 * 256 + 128, so the two channels in a word never carry
    // into each other.
    const std::uint32_t even =
        (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * w + kHalf) >> 8) & 0x00FF00FFu;
    // Masking with 0xFF00FF00 stands in for shifting right by 8 and back, leaving the odd channels
    // in place.
    const std::uint32_t odd =
        (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * w + kHalf) & 0xFF00FF00u;
    return even | odd;
}

void stretch_row(const std::uint32_t* source, const Taps& columns, std::uint32_t* row)
{
    for (std::size_t x = 0; x < columns.first.size(); ++x)
        row[x] = blend(source[columns.first[x]], source[columns.second[x]], columns.weight[x]);
}

}  // namespace

PixelRect stretch_frame(const Frame& frame, int width, int height, PixelRect part,
                        std::vector<std::uint32_t>& target)
{
    // The part is clipped so that a paint region reaching past the picture's edge makes no pixels
    // outside it.
    const int left = std::clamp(part.x, 0, std::max(width, 0));
    const int top = std::clamp(part.y, 0, std::max(height, 0));
    const PixelRect clipped{left, top, std::clamp(part.x + part.width, left, width) - left,
                            std::clamp(part.y + part.height, top, height) - top};
    const auto row_length = static_cast<std::size_t>(clipped.width);
    target.resize(row_length * static_cast<std::size_t>(clipped.height));
    if (target.empty()) return clipped;
    if (frame.width <= 0 || frame.height <= 0 || frame.pixels.empty()) {
        std::fill(target.begin(), target.end(), 0xFF000000u);
        return clipped;
    }
    const Taps columns = taps(frame.width, width, clipped.x, clipped.width);
    const Taps rows = taps(frame.height, height, clipped.y, clipped.height);
    const auto source_row = [&](int y) {
        return frame.pixels.data() +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width);
    };
    // The two source rows a target row lies between, each stretched once
    // across and kept while the next target rows lie between them too.
    std::vector<std::uint32_t> upper(row_length), lower(row_length);
    int upper_row = -1, lower_row = -1;
    for (int y = 0; y < clipped.height; ++y) {
        const auto index = static_cast<std::size_t>(y);
        const int first = rows.first[index], second = rows.second[index];
        // Going down, a target row's upper source row is often the previous row's lower one, so
        // the buffers are swapped rather than stretching that row again.
        if (first != upper_row) {
            if (first == lower_row) {
                std::swap(upper, lower);
                lower_row = -1;
            } else {
                stretch_row(source_row(first), columns, upper.data());
            }
            upper_row = first;
        }
        if (second != lower_row) {
            stretch_row(source_row(second), columns, lower.data());
            lower_row = second;
        }
        std::uint32_t* out = target.data() + index * row_length;
        const std::uint32_t w = rows.weight[index];
        for (std::size_t x = 0; x < row_length; ++x) out[x] = blend(upper[x], lower[x], w);
    }
    return clipped;
}

WindowPixels window_pixels(const Frame& frame, int width, int height, PixelRect part,
                           std::vector<std::uint32_t>& scratch)
{
    // A frame of the window's size is returned whole, without copying, whatever `part` asks for.
    // Otherwise the result points into `scratch`, which the next call overwrites.
    if (frame.width == width && frame.height == height && !frame.pixels.empty())
        return {frame.pixels.data(), {0, 0, width, height}};
    const PixelRect rect = stretch_frame(frame, width, height, part, scratch);
    return {scratch.data(), rect};
}

}  // namespace fractals
