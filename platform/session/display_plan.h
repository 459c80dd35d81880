#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/session/session_environment.h"

namespace rivaroz::session {

enum class DisplayKind { kX11, kWayland };

struct DisplayCandidate {
    DisplayKind kind;
    std::string name;  // as the user wrote it; empty for an X11 display when DISPLAY is unset

    bool operator==(const DisplayCandidate&) const = default;
};

// The displays Qt will try, in its order; starting is possible when any of
// them opens. Platforms that draw without a display server (offscreen,
// minimal, vnc, ...) need no display at all.
struct DisplayPlan {
    bool needs_display = true;
    bool platform_named = false;  // by the program or QT_QPA_PLATFORM, not Qt's default
    std::vector<DisplayCandidate> candidates;
    // Set when the platforms named (by QT_QPA_PLATFORM, as written there)
    // include none that this build has; nothing can start then.
    std::string no_such_platform;
    std::vector<std::string> available_platforms;  // what there is then, sorted
};

// `platform` is what the program asks Qt for, or "" for QT_QPA_PLATFORM and
// then Qt's default. `available` are the platform names this build of Qt
// has, in lower case; when it is empty every name is taken to exist.
DisplayPlan plan_displays(const SessionEnvironment& environment, std::string_view platform,
                          std::span<const std::string> available);

}  // namespace rivaroz::session
