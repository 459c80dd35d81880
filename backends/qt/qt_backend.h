#pragma once

#include "app/backend.h"

namespace rivaroz::qt {

// Realises window descriptions with Qt 6 Widgets. Needs a QApplication.
//
// Supported description features: border styles 0, 1 and 2 with their min/max
// boxes and control box; client-area placement and size in twips through the
// screen's logical DPI; in_task_bar off (on X11 through
// _NET_WM_STATE_SKIP_TASKBAR); the window icon; a background picture at its
// natural size, clipped by the client area; a menu bar with & mnemonics;
// Label (word wrap, bottom clip, drawn mnemonic, transparent or opaque),
// Frame (caption or none), ComboBox (editable drop-down; only a pick from the
// list is a Click), CommandButton (with its mnemonic), Line; fonts by face and
// point size; the tab order, focus and stacking rule of the realisation plan.
class QtBackend : public app::Backend {
public:
    QtBackend();

    std::unique_ptr<app::NativeWindow> realise(const ui::WindowDescription& description,
                                               app::WindowEvents& events) override;
    void show_error(std::string_view message) override;
    int run_event_loop() override;
    void quit_event_loop(int exit_code) override;
};

}  // namespace rivaroz::qt
