#pragma once

// The program's pictures, drawn from scratch. Every call returns the
// same bytes: nothing depends on time, randomness or the machine.

#include <cstdint>
#include <string>
#include <vector>

namespace rivaroz::assets {

// app.ico: one 32 x 32 image, 16 colours, with an AND transparency mask.
std::vector<std::uint8_t> make_icon();

// splash.bmp: 600 x 274, 8 bits per pixel, uncompressed.
std::vector<std::uint8_t> make_splash();

// emblem.bmp: 400 x 466, 8 bits per pixel, uncompressed.
std::vector<std::uint8_t> make_emblem();

// icon-N.png: the icon's design drawn at N x N pixels with alpha, for the
// desktop's hicolor theme.
std::vector<std::uint8_t> make_desktop_icon(int size);

struct AssetFile {
    std::string name;
    std::vector<std::uint8_t> (*make)();
};

// The files in the order they are written.
inline const std::vector<AssetFile>& asset_files()
{
    static const std::vector<AssetFile> files{
        {"app.ico", &make_icon},
        {"splash.bmp", &make_splash},
        {"emblem.bmp", &make_emblem},
        {"icon-16.png", [] { return make_desktop_icon(16); }},
        {"icon-32.png", [] { return make_desktop_icon(32); }},
        {"icon-48.png", [] { return make_desktop_icon(48); }},
        {"icon-64.png", [] { return make_desktop_icon(64); }},
        {"icon-128.png", [] { return make_desktop_icon(128); }},
        {"icon-256.png", [] { return make_desktop_icon(256); }}};
    return files;
}

}  // namespace rivaroz::assets
