#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

namespace fractals {

// Tells when another program destroys the X11 window of `window` (with
// XDestroyWindow): Qt carries on as if it were still there, and a fractal
// program would go on drawing for no one. Does nothing on other platforms.
class X11DestroyWatch : public QAbstractNativeEventFilter {
public:
    X11DestroyWatch(const QWidget& window, std::function<void()> destroyed);
    ~X11DestroyWatch() override;
    X11DestroyWatch(const X11DestroyWatch&) = delete;
    X11DestroyWatch& operator=(const X11DestroyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

private:
    const QWidget& window_;
    std::function<void()> destroyed_;
};

}  // namespace fractals
