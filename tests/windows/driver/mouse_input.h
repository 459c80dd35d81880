#pragma once

#include <windows.h>

#include <initializer_list>

namespace rivaroz::wine_test {

// Mouse gestures as a user makes them: through SendInput, at screen pixels,
// then a short wait for the program to take them.

void right_click_at(POINT screen);
void double_click_at(POINT screen);
// Presses the left button at `from`, moves to `to` in `steps` moves at a
// hand's pace, and lets go there.
void drag(POINT from, POINT to, int steps);
// One SendInput of a move to `screen` and then the button flags in order,
// without waiting.
void send_mouse(POINT screen, std::initializer_list<DWORD> buttons);
// The input of a move to `screen` with the button `flags`, for sending in one
// SendInput with other input.
INPUT mouse_input(POINT screen, DWORD flags, int wheel = 0);
// Positive notches turn the wheel away from the user.
void turn_wheel(POINT screen, int notches);

}  // namespace rivaroz::wine_test
