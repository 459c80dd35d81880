#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/session/display_probe.h"
#include "platform/startup/command_line.h"

namespace rivaroz::startup {

enum class PlatformPolicy {
    kToolkitDefault,  // native Wayland where the session is Wayland
    kX11OnWayland,    // XWayland where there is one, for window placement and task-bar flags
};

struct StartDecision {
    std::optional<int> exit_status;  // set when the program ends before showing anything
    std::string platform;            // the platform to ask the toolkit for, "" for its own choice
    // Let go once the toolkit has its own connection, not before (see
    // DisplayConnection).
    session::DisplayConnection display;
    std::string file = {};  // named on the command line, for a program that takes one
};

// What only the toolkit knows, asked before it starts.
struct ToolkitChecks {
    // The platform names its plugins offer, in lower case; asked only where
    // the environment names a platform.
    std::function<std::vector<std::string>()> platform_names;
    // Repairs what of its own environment it cannot use, returning the line
    // saying so, or "".
    std::function<std::string(const std::string& program)> repair_environment;
};

// Reads the command line and checks that a display opens, printing the help,
// the version or the one-line reason for stopping.
StartDecision decide_start(const std::vector<std::string>& arguments,
                           const ProgramIdentity& identity, PlatformPolicy policy,
                           const ToolkitChecks& toolkit);

}  // namespace rivaroz::startup
