#pragma once

#include <functional>

namespace fractals {

class FractalWindow;

// Runs `task` once on the GUI thread, after `window` has painted its first
// picture: for work the GUI thread must do that the first picture should not
// wait for. Never runs if the window goes first.
void after_first_picture(FractalWindow& window, std::function<void()> task);

}  // namespace fractals
