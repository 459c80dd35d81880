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
    if (const std::string_view home = environment_value("HOME"); !home.empty()) {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return "/";
}

std::filesystem::path running_executable_folder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : executable.parent_path();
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
    settings.bundled_folder = running_executable_folder();
    return settings;
}

}  // namespace rivaroz::platform::posix
