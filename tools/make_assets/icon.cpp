// app.ico: "DO" over "DA" in bevelled grey blocks on a diagonal ground that
// runs from dark purple (top left) to red (bottom right), corners rounded
// off through the mask. Drawn pixel by pixel with a hand-picked palette.

#include <array>

#include "assets.h"
#include "formats.h"
#include "icon_design.h"

namespace rivaroz::assets {

namespace {

constexpr int size = 32;

using Letter = std::array<const char*, 11>;

// clang-format off
constexpr Letter letter_d{
    "########...",
    "#########..",
    "###...####.",
    "###....####",
    "###.....###",
    "###.....###",
    "###.....###",
    "###....####",
    "###...####.",
    "#########..",
    "########...",
};
constexpr Letter letter_o{
    "..#######..",
    ".#########.",
    "####...####",
    "###.....###",
    "###.....###",
    "###.....###",
    "###.....###",
    "###.....###",
    "####...####",
    ".#########.",
    "..#######..",
};
constexpr Letter letter_a{
    "..#######..",
    ".#########.",
    "####...####",
    "###.....###",
    "###.....###",
    "###########",
    "###########",
    "###.....###",
    "###.....###",
    "###.....###",
    "###.....###",
};
// clang-format on

// 4 x 4 ordered-dither thresholds, 0..15.
constexpr std::array<std::array<int, 4>, 4> bayer{
    {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};

// Inside the rounded square?
bool inside_shape(int x, int y)
{
    constexpr int r = 5;  // corner radius in pixels
    const int cx = x < r ? r : (x > size - 1 - r ? size - 1 - r : x);
    const int cy = y < r ? r : (y > size - 1 - r ? size - 1 - r : y);
    const int dx = 2 * (x - cx);
    const int dy = 2 * (y - cy);
    // Pixel centres within r + 0.5 of the corner centre.
    return dx * dx + dy * dy <= (2 * r + 1) * (2 * r + 1);
}

}  // namespace

std::vector<std::uint8_t> make_icon()
{
    IndexedImage img;
    img.width = size;
    img.height = size;
    img.palette = icon_palette;
    img.indices.assign(size * size, kClear);
    std::vector<bool> opaque(size * size, false);
    const auto put = [&](int x, int y, Ink ink) {
        if (x >= 0 && y >= 0 && x < size && y < size)
            img.indices[static_cast<std::size_t>(y * size + x)] = ink;
    };

    // The ground: a diagonal ramp, ordered-dithered between neighbouring shades.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!inside_shape(x, y)) continue;
            opaque[static_cast<std::size_t>(y * size + x)] = true;
            const int steps = kGround7 - kGround0;                    // 7 intervals
            const int pos = (x + y) * steps * 16 / (2 * (size - 1));  // in sixteenths of a shade
            int shade = pos / 16;
            if (pos % 16 > bayer[static_cast<std::size_t>(y % 4)][static_cast<std::size_t>(x % 4)])
                ++shade;
            put(x, y, static_cast<Ink>(kGround0 + (shade > steps ? steps : shade)));
        }
    // A rim: lit along the top and left, shaded along the bottom and right.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!inside_shape(x, y)) continue;
            const bool edge_up = !inside_shape(x, y - 1) || !inside_shape(x - 1, y);
            const bool edge_down = !inside_shape(x, y + 1) || !inside_shape(x + 1, y);
            if (edge_down)
                put(x, y, kRimDark);
            else if (edge_up)
                put(x, y, kRim);
        }

    // The letters: 11 x 11 blocks, two rows of two.
    struct Placed {
        const Letter* shape;
        int left;
        int top;
    };
    const std::array<Placed, 4> letters{
        {{&letter_d, 4, 4}, {&letter_o, 17, 4}, {&letter_d, 4, 17}, {&letter_a, 17, 17}}};
    std::array<std::array<bool, size + 2>, size + 2> ink{};  // with a one-pixel border
    for (const Placed& p : letters)
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c < 11; ++c)
                if ((*p.shape)[static_cast<std::size_t>(r)][c] == '#')
                    ink[static_cast<std::size_t>(p.top + r + 1)]
                       [static_cast<std::size_t>(p.left + c + 1)] = true;
    const auto inked = [&](int x, int y) {
        if (x < -1 || y < -1 || x > size || y > size) return false;
        return ink[static_cast<std::size_t>(y + 1)][static_cast<std::size_t>(x + 1)];
    };
    // A hard shadow cast down and to the right.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (inked(x, y) || !inside_shape(x, y)) continue;
            const bool shadow = inked(x - 1, y - 1) || inked(x - 1, y) || inked(x, y - 1) ||
                                inked(x - 2, y - 2) || inked(x - 1, y - 2) || inked(x - 2, y - 1);
            if (shadow) put(x, y, kOutline);
        }
    // Bevelled faces: light from the top left.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!inked(x, y)) continue;
            const bool lit = !inked(x, y - 1) || !inked(x - 1, y);
            const bool shaded = !inked(x, y + 1) || !inked(x + 1, y);
            Ink c = ((y - 4) % 13) < 6 ? kFace : kFaceLow;
            if (lit && shaded)
                c = kFace;
            else if (lit)
                c = kLight;
            else if (shaded)
                c = kDark;
            put(x, y, c);
        }
    return encode_ico4(img, opaque);
}

}  // namespace rivaroz::assets
