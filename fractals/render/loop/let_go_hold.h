#pragma once

#include <chrono>

namespace fractals {

// How long the camera stays where the user left it before the animation
// carries it on.
inline constexpr std::chrono::milliseconds kLetGoAfter{4000};

// The hold `text` gives in milliseconds (RIVAROZ_LET_GO_MS, so that tests
// need not wait four seconds), or kLetGoAfter unless it is a positive
// integer.
std::chrono::milliseconds let_go_hold(const char* text);
std::chrono::milliseconds let_go_hold_from_environment();

}  // namespace fractals
