#pragma once

#include <windows.h>

#include <chrono>

#include "frame_log.h"

namespace rivaroz::wine_test {

struct PacedDrag {
    int moves = 0;
    // New frames in the log between the press and the release.
    int pictures = 0;
    // The longest time without a new frame, from the press to the release.
    double longest_gap_ms = 0;
    // -1 when none came.
    double first_picture_ms = -1;
    // The most mouse moves sent in a row without a new frame between them.
    int most_moves_without_picture = 0;
};

// Holds the left button down at `from` and moves by `by` in moves sent at
// `rate` a second for `length`, as a mouse of that report rate would, reading
// the frame log between the moves. Every move changes the pointer's position
// (a one-pixel zigzag across the path where the path alone would not move
// it), or no mouse message would come of it.
PacedDrag drag_at_rate(POINT from, POINT by, double rate, std::chrono::milliseconds length,
                       FrameLog& log);

}  // namespace rivaroz::wine_test
