#include "picture_sizes.h"

#include <algorithm>
#include <cmath>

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
    const double shrink = std::sqrt(pixels(kLargest) / pixels(window));
    return {std::max(1, static_cast<int>(window.width * shrink)),
            std::max(1, static_cast<int>(window.height * shrink))};
}

}  // namespace

std::vector<PictureSize> picture_sizes(PictureSize window)
{
    return {capped(window), {1920, 1080}, {2560, 1440}, kLargest};
}

std::string picture_size_filter(const std::vector<PictureSize>& sizes, std::size_t index)
{
    const PictureSize& size = sizes.at(index);
    const std::string pixels = std::to_string(size.width) + " × " + std::to_string(size.height);
    return index == 0 ? "PNG, tamaño de la ventana (" + pixels + ") (*.png)"
                      : "PNG, " + pixels + " (*.png)";
}

}  // namespace fractals
