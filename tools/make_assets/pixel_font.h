#pragma once

// A small proportional 5 x 7 pixel font with Spanish accents, for the
// lines of text on the pictures.

#include <string_view>
#include <vector>

namespace rivaroz::assets {

// A rendered line of text: `ink[y * width + x]` is true where the text is.
// Rows: 2 rows for accents on capitals, 7 rows of capital height, 2 rows
// of descenders, each `scale` pixels tall; the baseline is under row 8.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<bool> ink;

    bool at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        return ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    }
};

inline constexpr int font_rows = 11;

// Renders UTF-8 text; characters the font lacks are drawn as spaces.
// `tracking` is the gap between letters in font pixels (before scaling).
TextMask render_text(std::string_view utf8, int scale, int tracking = 1);

}  // namespace rivaroz::assets
