/*
 * Checks every native X event Qt receives for a DestroyNotify of the window's own X11 id and calls
 * destroyed when one comes; it never consumes an event.
 */
#include "x11_destroy_watch.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace fractals {

X11DestroyWatch::X11DestroyWatch(const QWidget& window, std::function<void()> destroyed)
    : window_(window), destroyed_(std::move(destroyed))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11DestroyWatch::~X11DestroyWatch()
{
    // The application object may already be gone when the watch is destroyed.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11DestroyWatch::nativeEventFilter(const QByteArray& event_type, void* message, qintptr*)
{
    if (event_type != "xcb_generic_event_t" || window_.internalWinId() == 0) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type marks events sent by another client; masking it off lets those
    // count too.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (destroy->window == window_.internalWinId()) destroyed_();
    return false;
}

}  // namespace fractals
