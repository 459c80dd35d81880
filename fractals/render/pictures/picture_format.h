#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <type_traits>

namespace fractals {

enum class PictureFormat { kPng, kJpeg, kBmp };

// Where a picture goes and in which format, from the name the user gave.
template <class Char>
struct PicturePath {
    std::basic_string<Char> path;
    PictureFormat format = PictureFormat::kPng;
};

// The format a name asks for by its extension (.png, .jpg, .jpeg, .bmp, in
// any case); a name with another extension or none gets ".png" added, so
// that a file never holds data of another format than its name says.
template <class Char>
PicturePath<Char> picture_path(std::basic_string<Char> path)
{
    struct Known {
        std::string_view extension;
        PictureFormat format;
    };
    constexpr std::array<Known, 4> kKnown{{{"png", PictureFormat::kPng},
                                           {"jpg", PictureFormat::kJpeg},
                                           {"jpeg", PictureFormat::kJpeg},
                                           {"bmp", PictureFormat::kBmp}}};
    const auto name_start = path.find_last_of(std::basic_string<Char>{Char('/'), Char('\\')});
    const auto dot = path.rfind(Char('.'));
    if (dot != std::basic_string<Char>::npos &&
        (name_start == std::basic_string<Char>::npos || dot > name_start + 1)) {
        std::string extension;
        for (auto i = dot + 1; i < path.size(); ++i) {
            const auto c = static_cast<std::make_unsigned_t<Char>>(path[i]);
            extension += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a')
                         : c < 128            ? static_cast<char>(c)
                                              : '?';
        }
        const auto known = std::find_if(kKnown.begin(), kKnown.end(),
                                        [&](const Known& k) { return k.extension == extension; });
        if (known != kKnown.end()) return {std::move(path), known->format};
    }
    for (const char c : std::string_view(".png")) path += Char(c);
    return {std::move(path), PictureFormat::kPng};
}

}  // namespace fractals
