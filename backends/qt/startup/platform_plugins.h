#pragma once

#include <string>
#include <vector>

namespace rivaroz::qt {

// The platform names (xcb, wayland, offscreen, ...) of the plugins Qt would
// find, in lower case, read from the plugins' headers without loading them.
// Needs no QCoreApplication.
std::vector<std::string> platform_plugin_names();

}  // namespace rivaroz::qt
