#pragma once

#include <string>
#include <vector>

namespace fractals {

struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The sizes a picture may be saved at, as a save dialog offers them: the
// window's own first (in device pixels, shrunk to the shape of the window
// with no more pixels than 3840x2160 when it is larger), then 1920x1080, 2560x1440 and
// 3840x2160. The sizes are pixels of the file, whatever the screen's scale.
std::vector<PictureSize> picture_sizes(PictureSize window);

// A dialog's file type for `sizes[index]`, UTF-8:
// "PNG, tamaño de la ventana (640 × 480) (*.png)", "PNG, 1920 × 1080 (*.png)".
std::string picture_size_filter(const std::vector<PictureSize>& sizes, std::size_t index);

}  // namespace fractals
