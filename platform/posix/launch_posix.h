#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rivaroz::platform::posix {

// Where launch_program looks for programs.
struct LaunchSettings {
    std::filesystem::path wine_prefix;   // drive paths map below it
    std::string search_path;             // PATH, searched for wine
    std::filesystem::path bundled_folder;  // tried when the drive path is missing; empty: none
};

// WINEPREFIX (or $HOME/.wine), PATH, and the folder of the running executable.
LaunchSettings settings_from_environment();

// launch_program with explicit settings.
double launch_program_with(std::string_view table_path, int window_style,
                           const LaunchSettings& settings);

}  // namespace rivaroz::platform::posix
