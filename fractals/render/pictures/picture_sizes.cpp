/*
 * Works out the sizes a save dialog offers. The window's own size comes first, shrunk by capped()
 * to at most 3840x2160's pixel count. It is followed either by three fixed sizes or, when
 * RIVAROZ_PICTURE_SIZES parses, by the one to three sizes it lists. test_picture_sizes splits that
 * text at commas and read_size checks each piece; any bad piece empties the whole list.
 */
#include "picture_sizes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace fractals {

namespace {

constexpr PictureSize kLargest{3840, 2160};

double pixels(PictureSize size)
{
    return static_cast<double>(size.width) * static_cast<double>(size.height);
}

// A window larger than the largest size offered is saved at its shape with
// that size's pixel count: its memory was planned for, a huge window's is not.
PictureSize capped(PictureSize window)
{
    if (pixels(window) <= pixels(kLargest)) return window;
    // Scaling both sides by the square root of the pixel ratio keeps the shape: 7680x4320 has four
    // times the pixels, so shrink is 0.5 and it becomes 3840x2160. Truncation may land slightly
    // under the count, and max keeps either side from reaching 0.
    const double shrink = std::sqrt(pixels(kLargest) / pixels(window));
    return {std::max(1, static_cast<int>(window.width * shrink)),
            std::max(1, static_cast<int>(window.height * shrink))};
}

// "WxH" filling [text, end) exactly, within 1x1 and the largest size.
bool read_size(const char* text, const char* end, PictureSize& size)
{
    const auto [x, width_error] = std::from_chars(text, end, size.width);
    // "x480" fails here for lack of a width, and "640" for lack of the "x"; "640x" fails below for
    // lack of height digits.
    if (width_error != std::errc{} || x == text || x == end || *x != 'x') return false;
    const auto [stop, height_error] = std::from_chars(x + 1, end, size.height);
    return height_error == std::errc{} && stop != x + 1 && stop == end && size.width >= 1 &&
           size.height >= 1 && size.width <= kLargest.width && size.height <= kLargest.height;
}

}  // namespace

std::vector<PictureSize> picture_sizes(PictureSize window)
{
    return {capped(window), {1920, 1080}, {2560, 1440}, kLargest};
}

std::vector<PictureSize> test_picture_sizes(const char* text)
{
    if (text == nullptr) return {};
    const char* const end = text + std::strlen(text);
    std::vector<PictureSize> sizes;
    for (const char* from = text;;) {
        const char* comma = std::find(from, end, ',');
        PictureSize size;
        // A fourth size ends the parse with nothing, as does an empty piece: "1x1," leaves an
        // empty piece after the comma that read_size rejects.
        if (sizes.size() == 3 || !read_size(from, comma, size)) return {};
        sizes.push_back(size);
        if (comma == end) return sizes;
        from = comma + 1;
    }
}

std::vector<PictureSize> picture_sizes_from_environment(PictureSize window)
{
    std::vector<PictureSize> sizes = test_picture_sizes(std::getenv("RIVAROZ_PICTURE_SIZES"));
    if (sizes.empty()) return picture_sizes(window);
    sizes.insert(sizes.begin(), capped(window));
    return sizes;
}

std::string picture_size_filter(const std::vector<PictureSize>& sizes, std::size_t index)
{
    const PictureSize& size = sizes.at(index);
    const std::string pixels = std::to_string(size.width) + " × " + std::to_string(size.height);
    return index == 0 ? "PNG, tamaño de la ventana (" + pixels + ") (*.png)"
                      : "PNG, " + pixels + " (*.png)";
}

}  // namespace fractals
