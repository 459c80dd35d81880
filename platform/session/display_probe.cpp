#include "platform/session/display_probe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace rivaroz::session {

namespace {

bool x11_display_opens(const std::string& name)
{
    if (name.empty()) return false;
    xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

// The compositor's socket, found as libwayland finds it.
bool wayland_display_opens(const std::string& name, const std::string& runtime_dir)
{
    std::string path = name;
    if (!name.starts_with('/')) {
        if (runtime_dir.empty()) return false;
        path = runtime_dir + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_fd < 0) return false;
    const bool opened = ::connect(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket_fd);
    return opened;
}

}  // namespace

bool display_opens(const DisplayCandidate& candidate, const SessionEnvironment& environment)
{
    switch (candidate.kind) {
    case DisplayKind::kX11:
        return x11_display_opens(candidate.name);
    case DisplayKind::kWayland:
        return wayland_display_opens(candidate.name, environment.runtime_dir);
    }
    return false;
}

bool any_display_opens(const DisplayPlan& plan, const SessionEnvironment& environment)
{
    if (!plan.needs_display) return true;
    return std::ranges::any_of(plan.candidates, [&](const DisplayCandidate& candidate) {
        return display_opens(candidate, environment);
    });
}

}  // namespace rivaroz::session
