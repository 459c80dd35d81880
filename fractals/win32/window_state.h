#pragma once

#include <windows.h>

#include "explorer_controller.h"
#include "picture_metadata.h"

namespace fractals {

// What a WM_KEYDOWN means to the explorer: Esc, a modifier alone, or a key
// held down.
KeyPress key_press(WPARAM key, LPARAM flags);

// Whether anything of `window` can be seen: `shown`, not minimised, not
// covered by other windows and on some screen.
bool window_seen(HWND window, bool shown);

LocalTime local_time_now();

}  // namespace fractals
