#pragma once

#include <span>
#include <string_view>

namespace rivaroz::ui {

// Free faces that stand in for those the windows name where a machine lacks
// them; every back end reads this one table.
struct FontStandIn {
    std::string_view face;                       // as the window descriptions name it
    std::span<const std::string_view> families;  // the first one installed wins
    // Percent of the stand-in's natural width: Liberation Sans and Nimbus Sans
    // share Arial's widths, about 4 % wider than the bitmap sans serif they
    // replace; at 96 % the one-line help texts stay on one line.
    int stretch;
    // No Windows machine has the decorative faces: the Windows program carries
    // its first family, as a resource named after the face.
    bool carried;
};

inline constexpr std::string_view kSansSerifFamilies[] = {"Liberation Sans", "Arimo", "Nimbus Sans",
                                                          "DejaVu Sans"};
// The decorative faces fall back on the URW set that comes with Ghostscript,
// which most Linux systems have.
inline constexpr std::string_view kSlickerFamilies[] = {"Lobster Two", "Lobster", "URW Gothic"};
inline constexpr std::string_view kDahrlinFamilies[] = {"Dancing Script", "Z003"};

inline constexpr FontStandIn kFontStandIns[] = {
    {"MS Sans Serif", kSansSerifFamilies, 96, false},
    {"Slicker", kSlickerFamilies, 100, true},
    {"Dahrlin", kDahrlinFamilies, 100, true},
};

// The stand-in for `face`, or nullptr when it has none.
constexpr const FontStandIn* font_stand_in(std::string_view face)
{
    for (const FontStandIn& stand_in : kFontStandIns) {
        if (stand_in.face == face) return &stand_in;
    }
    return nullptr;
}

}  // namespace rivaroz::ui
