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

// For tests only: the sizes offered after the window's own, as `text` lists
// them ("WxH,WxH..."; RIVAROZ_PICTURE_SIZES), so that a sanitizer's slow
// build checks "a larger size is saved as chosen" without drawing millions of
// pixels. Nothing unless `text` is a list of one to three sizes of 1x1 to
// 3840x2160, and then picture_sizes_from_environment offers the usual ones.
std::vector<PictureSize> test_picture_sizes(const char* text);
std::vector<PictureSize> picture_sizes_from_environment(PictureSize window);

// A dialog's file type for `sizes[index]`, UTF-8:
// "PNG, tamaño de la ventana (640 × 480) (*.png)", "PNG, 1920 × 1080 (*.png)".
std::string picture_size_filter(const std::vector<PictureSize>& sizes, std::size_t index);

}  // namespace fractals
