#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivaroz::platform::posix {

// "NAME=value" entries for a started program: the launcher's own environment
// without the DESKTOP_STARTUP_ID that belonged to the launcher's own start, and
// with `startup_id` as DESKTOP_STARTUP_ID when given.
std::vector<std::string> child_environment(const char* const* parent_environment,
                                           const std::optional<std::string>& startup_id);

// A startup-notification id no other start shares: launcher pid, the moment of
// the call and the program's file name.
std::string make_startup_id(std::string_view program_name);

}  // namespace rivaroz::platform::posix
