#pragma once

#include <string>

namespace rivaroz::platform::windows {

// Why CreateProcessW failed, worded for the user as on the other platforms;
// `error` is its GetLastError value.
std::string start_failure_reason(unsigned long error);

}  // namespace rivaroz::platform::windows
