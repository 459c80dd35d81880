/*
 * Lists the save dialog's sizes, the window's own first and then three fixed ones, and builds each
 * entry's file-type label, naming index 0 as the window's size.
 */
#include "picture_sizes.h"

namespace fractals {

std::vector<PictureSize> picture_sizes(PictureSize window)
{
    return {window, {1920, 1080}, {2560, 1440}, {3840, 2160}};
}

std::string picture_size_filter(const std::vector<PictureSize>& sizes, std::size_t index)
{
    const PictureSize& size = sizes.at(index);
    const std::string pixels = std::to_string(size.width) + " × " + std::to_string(size.height);
    return index == 0 ? "PNG, tamaño de la ventana (" + pixels + ") (*.png)"
                      : "PNG, " + pixels + " (*.png)";
}

}  // namespace fractals
