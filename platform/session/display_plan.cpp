/*
 * Works out, from the session's variables, which displays Qt will try and in what order.
 * plan_displays takes its platform list from the program's own choice first, then QT_QPA_PLATFORM,
 * and otherwise uses Qt's default order for the session. A named list is read entry by entry.
 * "xcb" becomes the X11 display from DISPLAY, and any name starting "wayland" becomes the Wayland
 * display. Any other available name means no display is needed. When none of the named platforms
 * exists in this build, the plan keeps the list as written and the sorted names there are, for the
 * error message.
 */
#include "platform/session/display_plan.h"

#include <algorithm>
#include <cctype>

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
    // An unset or empty WAYLAND_DISPLAY gives "wayland-0", so the socket is looked for where
    // libwayland would look.
    return {DisplayKind::kWayland, environment.wayland_display.empty()
                                       ? std::string(kDefaultWaylandDisplay)
                                       : environment.wayland_display};
}

// Qt reads platform names in lower case.
std::string lower_case(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// QT_QPA_PLATFORM is a ';'-separated list of "name:options" entries; Qt
// tries them in turn and passes over a name it does not have.
DisplayPlan plan_named_platforms(const SessionEnvironment& environment, std::string_view platforms,
                                 std::span<const std::string> available)
{
    DisplayPlan plan;
    plan.platform_named = true;
    bool any_available = false;
    // Example: "Wayland:foo;xcb" with `available` holding only "xcb" skips "wayland", which is not
    // in the list, and plans X11 alone; with `available` empty it plans Wayland, then X11.
    for (std::string_view rest = platforms; !rest.empty();) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        // With no ';' left, `rest` becomes empty and this entry is the last; a trailing ';' ends
        // the loop the same way.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Options after ':' are dropped and the name is lower-cased, so "XCB:foo" is compared as
        // "xcb".
        const std::string name = lower_case(entry.substr(0, entry.find(':')));
        // Empty entries, as in "xcb;;wayland", are skipped and do not count as available.
        if (name.empty()) continue;
        // An empty `available` lets every name through.
        if (!available.empty() && std::ranges::find(available, name) == available.end()) continue;
        any_available = true;
        if (name == "xcb") {
            plan.candidates.push_back(x11_display(environment));
        } else if (name.starts_with("wayland")) {
            plan.candidates.push_back(wayland_display(environment));
        } else {
            // Qt reaches a display-less platform only when the entries before it fail, so starting
            // is possible whatever they do; the earlier candidates are dropped.
            plan.needs_display = false;
            plan.candidates.clear();
            return plan;
        }
    }
    // Also true for a list with no names at all, such as ";", which is then reported as written.
    if (!any_available) {
        plan.no_such_platform = std::string(platforms);
        plan.available_platforms.assign(available.begin(), available.end());
        std::ranges::sort(plan.available_platforms);
    }
    return plan;
}

}  // namespace

DisplayPlan plan_displays(const SessionEnvironment& environment, std::string_view platform,
                          std::span<const std::string> available)
{
    // The program's own choice outranks QT_QPA_PLATFORM.
    if (!platform.empty()) return plan_named_platforms(environment, platform, available);
    if (!environment.qt_platform.empty())
        return plan_named_platforms(environment, environment.qt_platform, available);
    // Qt's own choice: Wayland first in a Wayland session, X11 as the fallback.
    DisplayPlan plan;
    // X11 is always the last candidate; its name is empty when DISPLAY is unset, and opening then
    // fails.
    if (is_wayland_session(environment)) plan.candidates.push_back(wayland_display(environment));
    plan.candidates.push_back(x11_display(environment));
    return plan;
}

}  // namespace rivaroz::session
