#include "platform/session/display_plan.h"

namespace rivaroz::session {

namespace {

// libwayland's name when WAYLAND_DISPLAY is unset.
constexpr std::string_view kDefaultWaylandDisplay = "wayland-0";

DisplayCandidate x11_display(const SessionEnvironment& environment)
{
    return {DisplayKind::kX11, environment.display};
}

DisplayCandidate wayland_display(const SessionEnvironment& environment)
{
    return {DisplayKind::kWayland, environment.wayland_display.empty()
                                       ? std::string(kDefaultWaylandDisplay)
                                       : environment.wayland_display};
}

// QT_QPA_PLATFORM is a ';'-separated list of "name:options" entries.
DisplayPlan plan_named_platforms(const SessionEnvironment& environment, std::string_view platforms)
{
    DisplayPlan plan;
    plan.platform_named = true;
    while (!platforms.empty()) {
        const std::size_t end = platforms.find(';');
        const std::string_view entry = platforms.substr(0, end);
        platforms = end == std::string_view::npos ? std::string_view() : platforms.substr(end + 1);
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (name.empty()) continue;
        if (name == "xcb") {
            plan.candidates.push_back(x11_display(environment));
        } else if (name.starts_with("wayland")) {
            plan.candidates.push_back(wayland_display(environment));
        } else {
            return {false, true, {}};
        }
    }
    return plan;
}

}  // namespace

DisplayPlan plan_displays(const SessionEnvironment& environment, std::string_view platform)
{
    if (!platform.empty()) return plan_named_platforms(environment, platform);
    if (!environment.qt_platform.empty())
        return plan_named_platforms(environment, environment.qt_platform);
    // Qt's own choice: Wayland first in a Wayland session, X11 as the fallback.
    DisplayPlan plan;
    if (is_wayland_session(environment)) plan.candidates.push_back(wayland_display(environment));
    plan.candidates.push_back(x11_display(environment));
    return plan;
}

}  // namespace rivaroz::session
