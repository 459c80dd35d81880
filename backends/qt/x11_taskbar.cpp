/*
 * Marks an X11 window with the window-manager states for skipping the task bar and the pager by
 * writing the _NET_WM_STATE property over Qt's XCB connection. It returns without doing anything
 * when the platform is not xcb or no connection is available.
 */
#include "backends/qt/x11_taskbar.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>

namespace rivaroz::qt {

namespace {

// With only_if_exists 0 the server creates the atom if it is missing. XCB_ATOM_NONE is returned
// when no reply comes, and the reply, allocated by XCB, is released with free.
xcb_atom_t intern(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(
        connection, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace

void request_skip_taskbar(QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const std::array<xcb_atom_t, 2> states{intern(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                           intern(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // Replace mode overwrites every state already in the property with just these two. winId()
    // creates the native window if there is none yet.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()),
                        intern(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    // XCB buffers requests, so the flush sends the change now rather than at some later round
    // trip.
    xcb_flush(connection);
}

}  // namespace rivaroz::qt
