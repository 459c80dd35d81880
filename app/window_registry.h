#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/backend.h"
#include "app/handlers.h"

namespace rivaroz::app {

// The program's windows, keyed by name, each loaded at most once. A window
// exists from its first show_window until unload_window or the end of the
// application; a hidden window keeps its state.
//
// Besides the four operations it is the one entry for user events: each event
// runs its handler to completion, and once no window of the program is visible
// any more the application ends, so the process never lingers unseen.
class WindowRegistry final : public WindowEvents {
public:
    WindowRegistry(Backend& backend, FormTable forms);
    ~WindowRegistry();
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    // Loads the window if needed (running its Load handler first), then makes
    // it visible and active. Returns at once: windows are modeless.
    void show_window(std::string_view name);
    void hide_window(std::string_view name);
    // Closes and discards the window and its state; runs no handler.
    void unload_window(std::string_view name);
    // Ends the application at once: every window goes, no further handler
    // runs, and the rest of the calling handler is skipped.
    [[noreturn]] void end_application();

    // Tells the user about a failure; the program goes on afterwards.
    void report_error(std::string_view message);

    // The start-up sequence: loading the start-up window runs its Load
    // handler, and the show that ends start-up always leaves it visible.
    void start();

    bool is_loaded(std::string_view name) const;
    bool is_visible(std::string_view name) const;
    bool has_ended() const { return ended_; }
    // The realised window; throws std::logic_error if it is not loaded.
    NativeWindow& native(std::string_view name) const;

    void on_click(std::string_view window, ControlRef source) override;
    void on_close_requested(std::string_view window) override;

private:
    struct LoadedWindow;
    template <typename Step>
    void dispatch(Step&& step);
    void run_handler(std::string_view window, Event event, ControlRef source);
    bool any_visible() const;
    void finish();

    Backend& backend_;
    FormTable forms_;
    std::map<std::string, std::unique_ptr<LoadedWindow>, std::less<>> loaded_;
    bool ended_ = false;
};

}  // namespace rivaroz::app
