/*
 * Words the error shown when no display could be opened. It reports an unknown QT_QPA_PLATFORM
 * value with the platforms that exist, else the displays tried, else which variables are
 * undefined.
 */
#include "platform/session/display_message.h"

namespace rivaroz::session {

std::string no_display_message(std::string_view program, const DisplayPlan& plan)
{
    std::string message(program);
    if (!plan.no_such_platform.empty()) {
        message += ": QT_QPA_PLATFORM=\"" + plan.no_such_platform +
                   "\" no nombra ninguna plataforma de las que hay:";
        for (const std::string& name : plan.available_platforms) {
            // The first name follows a space and the rest follow a comma: "xcb", "wayland" gives "
            // xcb, wayland".
            message += (&name == &plan.available_platforms.front() ? " " : ", ") + name;
        }
        return message + ".";
    }
    std::string tried;
    for (const DisplayCandidate& candidate : plan.candidates) {
        // Candidates with no name are left out of the list of displays tried.
        if (candidate.name.empty()) continue;
        tried += tried.empty() ? "la pantalla \"" : " ni la pantalla \"";
        tried += candidate.name + "\"";
    }
    if (!tried.empty()) return message + ": no se pudo abrir " + tried + ".";
    if (plan.platform_named)
        return message + ": no hay ninguna pantalla indicada: DISPLAY no está definida.";
    return message +
           ": no hay ninguna pantalla indicada: ni DISPLAY ni WAYLAND_DISPLAY están definidas.";
}

}  // namespace rivaroz::session
