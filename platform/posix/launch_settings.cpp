/*
 * Gathers launch settings from the process environment. The Wine prefix comes from WINEPREFIX or
 * from the home folder, PATH is used to find wine, and the bundled folders are taken from next to
 * the running executable.
 */
#include "platform/posix/launch_posix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

namespace rivaroz::platform::posix {
namespace {

std::string_view environment_value(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view{value} : std::string_view{};
}

std::filesystem::path home_folder()
{
    // An empty HOME counts as unset, so the password database is asked next.
    if (const std::string_view home = environment_value("HOME"); !home.empty()) {
        return home;
    }
    // If the entry's strings do not fit in this buffer, getpwuid_r fails and "/" is used.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    // With no HOME and no password entry, the prefix becomes "/.wine".
    return "/";
}

// The kernel's link names the executable itself, wherever it was started
// from through other links.
std::vector<std::filesystem::path> look_up_bundled_folders()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without /proc there are no bundled folders, so a missing drive path is simply reported
    // missing.
    if (error) {
        return {};
    }
    const std::filesystem::path own_folder = executable.parent_path();
    // /opt/rivaroz/bin/rivaroz gives /opt/rivaroz/bin and /opt/rivaroz/libexec/rivaroz.
    return {own_folder, (own_folder / ".." / "libexec" / "rivaroz").lexically_normal()};
}

// A running executable does not move, so every launch need not ask the kernel.
const std::vector<std::filesystem::path>& bundled_folders()
{
    static const std::vector<std::filesystem::path> folders = look_up_bundled_folders();
    return folders;
}

}  // namespace

LaunchSettings settings_from_environment()
{
    LaunchSettings settings;
    if (const std::string_view prefix = environment_value("WINEPREFIX"); !prefix.empty()) {
        settings.wine_prefix = prefix;
    } else {
        settings.wine_prefix = home_folder() / ".wine";
    }
    settings.search_path = environment_value("PATH");
    settings.bundled_folders = bundled_folders();
    return settings;
}

}  // namespace rivaroz::platform::posix
