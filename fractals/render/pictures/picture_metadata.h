#pragma once

#include <string>
#include <string_view>

#include "frame_loop.h"
#include "png_text.h"

namespace fractals {

// What a saved picture says of itself, as PNG text: "Title", "Time" (seconds
// into the animation) and "Camera" ("eye x y z target x y z", or "animation
// path" for the drawings without one), numbers in the C locale whatever the
// user's.
PictureTexts picture_texts(std::string_view title, const FrameLoop::Moment& moment);

struct LocalTime {
    int year, month, day, hour, minute, second;
};

// "Fractal Kortiva 2026-12-13 18.04.12.png"
std::string picture_file_name(std::string_view title, const LocalTime& when);

}  // namespace fractals
