/*
 * Builds the environment a started program receives and the startup-notification id it may carry.
 * child_environment copies the parent's entries, drops any inherited DESKTOP_STARTUP_ID and
 * appends the given id; make_startup_id produces such an id.
 */
#include "platform/posix/child_environment.h"

#include <time.h>
#include <unistd.h>

namespace rivaroz::platform::posix {
namespace {

constexpr std::string_view kStartupIdName = "DESKTOP_STARTUP_ID=";

bool is_safe_id_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

}  // namespace

std::vector<std::string> child_environment(const char* const* parent_environment,
                                           const std::optional<std::string>& startup_id)
{
    std::vector<std::string> entries;
    // A null parent_environment yields an empty list; otherwise the loop stops at the terminating
    // null entry.
    for (const char* const* entry = parent_environment; entry != nullptr && *entry != nullptr;
         ++entry) {
        const std::string_view text{*entry};
        // With every inherited entry removed, the result holds at most one DESKTOP_STARTUP_ID.
        if (!text.starts_with(kStartupIdName)) {
            entries.emplace_back(text);
        }
    }
    if (startup_id) {
        entries.push_back(std::string{kStartupIdName} + *startup_id);
    }
    return entries;
}

std::string make_startup_id(std::string_view program_name)
{
    // A launch takes far longer than a nanosecond, so the clock alone tells two
    // launches of one launcher apart without keeping a counter.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long nanoseconds =
        static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;

    std::string id =
        "RIVAROZ-" + std::to_string(::getpid()) + "-" + std::to_string(nanoseconds) + "-";
    // Any other character becomes '_': "doda 6.exe" gives "doda_6.exe".
    for (const char c : program_name) {
        id.push_back(is_safe_id_char(c) ? c : '_');
    }
    return id;
}

}  // namespace rivaroz::platform::posix
