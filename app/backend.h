#pragma once

#include <memory>
#include <string_view>

#include "app/native_window.h"
#include "ui/window.h"

namespace rivaroz::app {

// What a back end reports from the user to the core. `source` names a control
// or menu item; an empty name is the window itself.
class WindowEvents {
public:
    virtual void on_click(std::string_view window, ControlRef source) = 0;
    // The user closed the window through its frame (control box or the
    // system's close command).
    virtual void on_close_requested(std::string_view window) = 0;

protected:
    ~WindowEvents() = default;
};

// The small interface between the toolkit-neutral core and a toolkit. Each
// back end states in its own header which description features it supports.
class Backend {
public:
    virtual ~Backend() = default;

    // Builds the window and its controls, hidden, and routes its events to
    // `events`, which outlives the window.
    virtual std::unique_ptr<NativeWindow> realise(const ui::WindowDescription& description,
                                                  WindowEvents& events) = 0;
    // A modal message box; returns once the user has dismissed it.
    virtual void show_error(std::string_view message) = 0;
    virtual int run_event_loop() = 0;
    virtual void quit_event_loop(int exit_code) = 0;
};

}  // namespace rivaroz::app
