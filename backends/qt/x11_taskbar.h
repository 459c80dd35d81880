#pragma once

class QWidget;

namespace rivaroz::qt {

// Asks the window manager to leave the window out of the task bar and pager.
// Must run before each show: the window manager drops the state when the
// window is withdrawn. Does nothing on platforms other than X11.
void request_skip_taskbar(QWidget& window);

}  // namespace rivaroz::qt
