/*
 * Scales a frame drawn below its target size up to the window's size by bilinear interpolation,
 * one colour channel at a time, with every output pixel opaque. A frame already at that size comes
 * back as a copy of its pixels.
 */
#include "window_picture.h"

#include <algorithm>
#include <cmath>

namespace fractals {

namespace {

std::uint32_t mix(std::uint32_t a, std::uint32_t b, float share)
{
    // Only the three colour bytes are blended and the alpha byte is always 0xff; with share 0.25,
    // channels 0 and 200 give 50.
    std::uint32_t out = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xffu),
                    cb = static_cast<float>((b >> shift) & 0xffu);
        out |= static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * share)) << shift;
    }
    return out;
}

}  // namespace

WindowPicture at_window_size(const Frame& frame)
{
    if (frame.pixels.empty() || frame.width <= 0 || frame.height <= 0) return {};
    const int width = std::max(frame.target_width, 1), height = std::max(frame.target_height, 1);
    if (width == frame.width && height == frame.height)
        return {frame.pixels, frame.width, frame.height};
    WindowPicture picture{std::vector<std::uint32_t>(static_cast<std::size_t>(width) *
                                                     static_cast<std::size_t>(height)),
                          width, height};
    // Pixel centres onto pixel centres, as a bilinear painter scales.
    const float sx = static_cast<float>(frame.width) / static_cast<float>(width),
                sy = static_cast<float>(frame.height) / static_cast<float>(height);
    const auto at = [&](int x, int y) {
        return frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                            static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < height; ++y) {
        // Centres map onto centres: widening 2 pixels to 4 gives sx 0.5 and source positions
        // -0.25, 0.25, 0.75 and 1.25, clamped to 0, 0.25, 0.75 and 1.
        const float fy = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f,
                                    static_cast<float>(frame.height - 1));
        // The next row is capped at the last one, so the bottom edge blends with itself.
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, frame.height - 1);
        for (int x = 0; x < width; ++x) {
            const float fx = std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f,
                                        static_cast<float>(frame.width - 1));
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, frame.width - 1);
            const float tx = fx - static_cast<float>(x0);
            picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)] =
                mix(mix(at(x0, y0), at(x1, y0), tx), mix(at(x0, y1), at(x1, y1), tx),
                    fy - static_cast<float>(y0));
        }
    }
    return picture;
}

}  // namespace fractals
