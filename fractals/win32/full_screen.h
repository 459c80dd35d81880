#pragma once

#include <windows.h>

namespace fractals {

// A window's full screen state: on, it has no frame and covers the monitor
// it is on; off, it is back where and as it was.
class FullScreen {
public:
    bool on() const { return on_; }
    void toggle(HWND window);

private:
    bool on_ = false;
    WINDOWPLACEMENT placement_{};  // where the window was before full screen
};

}  // namespace fractals
