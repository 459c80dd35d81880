#pragma once

#include <string>

namespace rivaroz::session {

// The variables that decide where a graphical program shows its windows.
// An unset variable and an empty one mean the same here.
struct SessionEnvironment {
    std::string display;          // DISPLAY
    std::string wayland_display;  // WAYLAND_DISPLAY
    std::string session_type;     // XDG_SESSION_TYPE
    std::string qt_platform;      // QT_QPA_PLATFORM
    std::string runtime_dir;      // XDG_RUNTIME_DIR
};

SessionEnvironment read_session_environment();

// A Wayland session, whether or not its compositor is reachable.
bool is_wayland_session(const SessionEnvironment& environment);

// The platform the launcher asks Qt for, or "" to leave Qt's own choice.
// On Wayland it prefers XWayland, where it can place its windows and keep its
// small windows off the task bar; a platform the user chose always wins.
std::string launcher_platform(const SessionEnvironment& environment);

}  // namespace rivaroz::session
