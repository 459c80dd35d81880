#pragma once

#include <windows.h>

#include "explorer_cases.h"
#include "frame_log.h"

namespace rivaroz::wine_test {

// A gesture of the explorer table as a user makes it on Windows, through
// SendInput in the middle of the fractal program's `window`, each move of a
// drag once the program has drawn a frame after the one before. Returns the
// scene the gesture's effect is judged from: a held key's first press has
// already moved on once. -1 when the gesture could not be made.
int make_gesture(fractals::testing::ExplorerGesture gesture, HWND window, FrameLog& log);

}  // namespace rivaroz::wine_test
