/*
 * Checks whether each display of a plan can be opened before the toolkit tries it. For Wayland it
 * connects a Unix socket to the compositor and closes it again. For X11 it connects with xcb and
 * keeps the connection inside a DisplayConnection, which owns it, can only be moved and
 * disconnects in its destructor. open_any_display tries candidates in plan order and returns the
 * first that opens, an opened object with no handle when no display is needed, or an unopened one.
 */
#include "platform/session/display_probe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#include <string>
#include <utility>

namespace rivaroz::session {

namespace {

// The compositor's socket, found as libwayland finds it.
bool wayland_display_opens(const std::string& name, const std::string& runtime_dir)
{
    // A relative name is looked up under XDG_RUNTIME_DIR and an absolute one is used as it is.
    // Without a runtime directory, a relative name cannot be found.
    std::string path = name;
    if (!name.starts_with('/')) {
        if (runtime_dir.empty()) return false;
        path = runtime_dir + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL, so a path as long as sun_path is
    // refused rather than cut short.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_fd < 0) return false;
    // A successful connect is the whole test; nothing is sent on the socket.
    const bool opened =
        ::connect(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket_fd);
    return opened;
}

// ":0.1" on a server with one screen connects, but the toolkit then aborts.
bool has_screen(xcb_connection_t* x11, int screen)
{
    // The screen number comes from the display name through xcb_connect, and it must be one of the
    // roots the server reports.
    return screen >= 0 && screen < xcb_setup_roots_length(xcb_get_setup(x11));
}

}  // namespace

// The moved-from object is left unopened and without a handle, so its destructor does not
// disconnect.
DisplayConnection::DisplayConnection(DisplayConnection&& other) noexcept
    : opened_(std::exchange(other.opened_, false)),
      x11_connection_(std::exchange(other.x11_connection_, nullptr))
{}

DisplayConnection& DisplayConnection::operator=(DisplayConnection&& other) noexcept
{
    // Swapping hands this object's previous connection to `other`, whose destructor then closes
    // it.
    std::swap(opened_, other.opened_);
    std::swap(x11_connection_, other.x11_connection_);
    return *this;
}

DisplayConnection::~DisplayConnection()
{
    // Only an opened X11 probe holds a handle; Wayland and none_needed hold null.
    if (x11_connection_) xcb_disconnect(static_cast<xcb_connection_t*>(x11_connection_));
}

DisplayConnection DisplayConnection::none_needed()
{
    DisplayConnection connection;
    // Counts as opened even though there is no connection.
    connection.opened_ = true;
    return connection;
}

DisplayConnection DisplayConnection::open(const DisplayCandidate& candidate,
                                          const SessionEnvironment& environment)
{
    DisplayConnection connection;
    switch (candidate.kind) {
    case DisplayKind::kX11:
        // An empty name (DISPLAY unset) stays unopened, and xcb is not asked.
        if (!candidate.name.empty()) {
            int screen = 0;
            xcb_connection_t* x11 = xcb_connect(candidate.name.c_str(), &screen);
            connection.opened_ = xcb_connection_has_error(x11) == 0 && has_screen(x11, screen);
            if (connection.opened_) {
                connection.x11_connection_ = x11;
            } else {
                // xcb_connect returns an object even on failure, and that object must still be
                // freed.
                xcb_disconnect(x11);
            }
        }
        break;
    case DisplayKind::kWayland:
        connection.opened_ = wayland_display_opens(candidate.name, environment.runtime_dir);
        break;
    }
    return connection;
}

DisplayConnection open_any_display(const DisplayPlan& plan, const SessionEnvironment& environment)
{
    if (!plan.needs_display) return DisplayConnection::none_needed();
    for (const DisplayCandidate& candidate : plan.candidates) {
        // Each candidate that fails is destroyed before the next is tried.
        DisplayConnection connection = DisplayConnection::open(candidate, environment);
        if (connection.opened()) return connection;
    }
    return {};
}

}  // namespace rivaroz::session
