#pragma once

#include <string>

namespace rivaroz::wine_test {

// Starts the launcher `runs` times and prints each time from process start
// until both the menu strip and the splash are visible, then their median.
// Returns the process exit code.
int measure_startup(const std::wstring& launcher, int runs);

}  // namespace rivaroz::wine_test
