#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

namespace fractals {

// Tells when the X11 window of `window` becomes fully covered by other
// windows, and when it is seen again: X says so only to a window that asks
// (VisibilityNotify), and Qt neither asks nor tells. Without a compositor
// only; a compositing window manager keeps every window "unobscured". Does
// nothing on other platforms.
class X11VisibilityWatch : public QAbstractNativeEventFilter {
public:
    X11VisibilityWatch(const QWidget& window, std::function<void(bool covered)> changed);
    ~X11VisibilityWatch() override;
    X11VisibilityWatch(const X11VisibilityWatch&) = delete;
    X11VisibilityWatch& operator=(const X11VisibilityWatch&) = delete;

    // Asks X for the window's visibility changes; called once it has its X11
    // window (when first shown), again harmlessly.
    void watch();
    bool covered() const { return covered_; }

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

private:
    const QWidget& window_;
    std::function<void(bool)> changed_;
    unsigned long watched_ = 0;  // the X11 window asked about
    bool covered_ = false;
};

}  // namespace fractals
