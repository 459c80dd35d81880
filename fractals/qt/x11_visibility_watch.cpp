/*
 * Adds VisibilityChange to the window's X event mask, then filters Qt's native events for the
 * VisibilityNotify that follows and calls changed only when covered flips. watch must run after
 * the window has its X11 id; until then watched_ is 0 and every event is passed over.
 */
#include "x11_visibility_watch.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace fractals {

X11VisibilityWatch::X11VisibilityWatch(const QWidget& window,
                                       std::function<void(bool covered)> changed)
    : window_(window), changed_(std::move(changed))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11VisibilityWatch::~X11VisibilityWatch()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11VisibilityWatch::watch()
{
    // Other platforms may answer as X11 too (offscreen does), without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const auto window = static_cast<xcb_window_t>(window_.internalWinId());
    if (x11 == nullptr || x11->connection() == nullptr || window == 0 || window == watched_) return;
    xcb_connection_t* connection = x11->connection();
    // Added to the events Qt asks for, which it set when it made the window.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    if (attributes == nullptr) return;
    // ORed into the window's current mask for this client, so Qt still receives the events it
    // asked for; replacing the mask would cut them off.
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    // Flushed at once so X starts reporting without waiting for other requests.
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    watched_ = window;
}

bool X11VisibilityWatch::nativeEventFilter(const QByteArray& event_type, void* message, qintptr*)
{
    if (event_type != "xcb_generic_event_t" || watched_ == 0) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY) return false;
    const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
    if (visibility->window != watched_) return false;
    // Partly obscured counts as seen; only fully obscured counts as covered.
    const bool covered = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
    if (covered != covered_) {
        covered_ = covered;
        changed_(covered);
    }
    // Returning false lets Qt handle the event as usual.
    return false;
}

}  // namespace fractals
