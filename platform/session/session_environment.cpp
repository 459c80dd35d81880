/*
 * Reads the variables that decide where windows appear, and from them decides whether the session
 * is Wayland and which platform the launcher asks Qt for.
 */
#include "platform/session/session_environment.h"

#include <cstdlib>

namespace rivaroz::session {

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    // Unset becomes empty, so both mean the same.
    return value ? value : "";
}

}  // namespace

SessionEnvironment read_session_environment()
{
    // The values follow SessionEnvironment's field order.
    return {variable("DISPLAY"), variable("WAYLAND_DISPLAY"), variable("XDG_SESSION_TYPE"),
            variable("QT_QPA_PLATFORM"), variable("XDG_RUNTIME_DIR")};
}

bool is_wayland_session(const SessionEnvironment& environment)
{
    return !environment.wayland_display.empty() || environment.session_type == "wayland";
}

std::string launcher_platform(const SessionEnvironment& environment)
{
    if (!environment.qt_platform.empty()) return "";
    // Example: WAYLAND_DISPLAY=wayland-0 and DISPLAY=:0 give "xcb", while without DISPLAY the
    // result is "".
    if (is_wayland_session(environment) && !environment.display.empty()) return "xcb";
    return "";
}

}  // namespace rivaroz::session
