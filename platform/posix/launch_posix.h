#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rivaroz::platform::posix {

// Where launch_program looks for programs.
struct LaunchSettings {
    std::filesystem::path wine_prefix;  // drive paths map below it
    std::string search_path;            // PATH, searched for wine
    // Tried in turn when the drive path is missing.
    std::vector<std::filesystem::path> bundled_folders;
};

// WINEPREFIX (or $HOME/.wine), PATH, and as bundled folders the folder of the
// running executable (a build tree) and ../libexec/rivaroz from it (installed).
LaunchSettings settings_from_environment();

// launch_program with explicit settings.
double launch_program_with(std::string_view table_path, int window_style,
                           const LaunchSettings& settings);

}  // namespace rivaroz::platform::posix
