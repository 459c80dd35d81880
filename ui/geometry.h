#pragma once

// Positions and sizes in descriptions are whole twips (1/1440 inch). Back ends
// convert through the display's logical resolution, never a fixed ratio.
namespace rivaroz::ui {

inline constexpr int kTwipsPerInch = 1440;

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Segment {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// Rounds half away from zero so that a value and its negation map symmetrically.
constexpr int twips_to_pixels(int twips, double logical_dpi)
{
    const double exact = twips * logical_dpi / kTwipsPerInch;
    return exact >= 0 ? static_cast<int>(exact + 0.5) : -static_cast<int>(-exact + 0.5);
}

}  // namespace rivaroz::ui
