#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "app/native_window.h"
#include "ui/window.h"

namespace rivaroz::app {

class WindowRegistry;

// What a handler may reach: the window operations and its own window's
// controls. Handlers keep no state beyond their locals.
class FormContext {
public:
    FormContext(WindowRegistry& registry, std::string_view window)
        : registry_(registry), window_(window)
    {}

    WindowRegistry& registry() const { return registry_; }
    NativeWindow& controls() const;

private:
    WindowRegistry& registry_;
    std::string_view window_;
};

using Action = std::function<void(FormContext&)>;

enum class Event { kLoad, kClick };

// The handlers of one window, keyed by (source, event). A source is a control
// or a command menu item of the window, or the window itself (empty name).
class HandlerTable {
public:
    void on_load(Action action);
    void on_click(ControlRef source, Action action);
    void on_window_click(Action action);

    // The handler for the event, or nullptr when the window has none.
    const Action* find(Event event, ControlRef source) const;

    // Throws std::logic_error naming the first handler whose source is not a
    // control or command menu item of `description`, or is a Line. Run once per realised
    // window, so that a misspelt name fails the first time the window opens.
    void check_against(const ui::WindowDescription& description) const;

private:
    struct Binding {
        Event event;
        std::string_view name;
        int index;
        Action action;
    };
    std::vector<Binding> bindings_;
};

// A window of the program: its fixed description and the function that
// attaches its handlers (none for a window without handlers).
struct Form {
    const ui::WindowDescription& description;
    std::function<void(HandlerTable&)> attach_handlers;
};

// The program's windows, and the one that start-up loads.
struct FormTable {
    std::vector<Form> forms;
    std::string_view startup_window;

    // The window named `name`, or nullptr.
    const Form* find(std::string_view name) const;
};

}  // namespace rivaroz::app
