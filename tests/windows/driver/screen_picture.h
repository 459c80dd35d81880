#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rivaroz::wine_test {

// What the screen shows in a rectangle, as 0x00RRGGBB pixels, top row first.
struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

ScreenPicture capture_screen(const RECT& area);
// How many pixels differ; every pixel when the sizes differ.
long long pixels_differing(const ScreenPicture& a, const ScreenPicture& b);
// How many pixels are pure black.
long long black_pixels(const ScreenPicture& picture);
// How many pixels have more than half the red there can be: a lit surface
// rather than a dark blue sky.
long long lit_pixels(const ScreenPicture& picture);
// A 32-bit BMP for a person to look at; false when it cannot be written.
bool save_bmp(const ScreenPicture& picture, const std::wstring& path);

}  // namespace rivaroz::wine_test
