#pragma once

#include <string>
#include <string_view>

#include "frame_loop.h"
#include "png_text.h"

namespace fractals {

// What a saved picture says of itself, as PNG text: "Title", "Time" (seconds
// into the animation) and "Camera" ("eye x y z target x y z", or "animation
// path" for the drawings without one), numbers in the C locale whatever the
// user's. A camera of the user's is also given exactly as "View" ("target x
// y z distance d azimuth a elevation e", each float as it reads back), so
// that the picture can be drawn again pixel for pixel.
PictureTexts picture_texts(std::string_view title, const FrameLoop::Moment& moment);

// `moment` at the millisecond "Time" gives: a picture drawn at it is the one
// its texts describe.
FrameLoop::Moment as_written(FrameLoop::Moment moment);

struct LocalTime {
    int year, month, day, hour, minute, second;
};

// "Fractal Kortiva 2026-12-13 18.04.12.png"
std::string picture_file_name(std::string_view title, const LocalTime& when);

}  // namespace fractals
