#pragma once

#include <windows.h>

#include "app/backend.h"
#include "backends/win32/toolkit.h"
#include "backends/win32/window_classes.h"

namespace rivaroz::win32 {

// Realises window descriptions with the Win32 API and its standard controls.
//
// Supported description features: border styles 0 (popup), 1 (caption, thin
// frame) and 2 (caption, sizing frame) with their minimise and maximise
// boxes and control box; the client area's screen position and size in twips
// through the display's logical DPI (LOGPIXELSY), the frame and the menu bar
// placed around it; in_task_bar off as a tool window (meant for frameless
// windows: a tool window's caption is the small one); the window icon; a
// background picture at its natural size, clipped by the client area; a menu
// bar with & mnemonics; Label (static text that wraps at words, is clipped at
// its bottom, draws its mnemonic underlined but takes it for no shortcut,
// opaque or transparent over the picture), Frame (a panel with a group box, caption or none),
// ComboBox (editable drop-down; only a pick from its open list is a Click, and the closed box
// ignores the arrow keys and the wheel), CommandButton (with its mnemonic, Enter and Space), Line;
// fonts by face and point size; the stacking rule of the realisation plan. The Tab key follows the
// stacking order, which the descriptions keep in tab order; a window activated afresh focuses the
// first control in tab order.
class Win32Backend final : public app::Backend {
public:
    explicit Win32Backend(HINSTANCE instance);

    std::unique_ptr<app::NativeWindow> realise(const ui::WindowDescription& description,
                                               app::WindowEvents& events) override;
    void show_error(std::string_view message) override;
    int run_event_loop() override;
    void quit_event_loop(int exit_code) override;

private:
    Toolkit toolkit_;
    WindowClasses classes_;
};

}  // namespace rivaroz::win32
