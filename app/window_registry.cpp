/*
 * Keeps each loaded window as its handler table plus the back end's realised window, in a map
 * keyed by name, and sends start-up and every user event through dispatch. dispatch runs one step
 * and catches the ApplicationEnded that end_application throws. It calls finish when that
 * exception arrives, or afterwards when no loaded window is visible. finish marks the registry
 * ended, discards every window and asks the back end to quit its loop. After that, dispatch and
 * show_window do nothing.
 */
#include "app/window_registry.h"

#include <stdexcept>

namespace rivaroz::app {

namespace {

// Thrown by end_application and caught where the user event entered, so that
// nothing of the calling handler runs after it.
struct ApplicationEnded {};

}  // namespace

struct WindowRegistry::LoadedWindow {
    HandlerTable handlers;
    std::unique_ptr<NativeWindow> native;
};

WindowRegistry::WindowRegistry(Backend& backend, FormTable forms)
    : backend_(backend), forms_(std::move(forms))
{}

WindowRegistry::~WindowRegistry() = default;

void WindowRegistry::show_window(std::string_view name)
{
    if (ended_) return;
    if (!is_loaded(name)) {
        const Form* form = forms_.find(name);
        if (!form) throw std::logic_error(std::string("no window named ").append(name));
        auto entry = std::make_unique<LoadedWindow>();
        // Handlers are attached and checked before realising, so a misnamed source throws before
        // any native window exists.
        if (form->attach_handlers) form->attach_handlers(entry->handlers);
        entry->handlers.check_against(form->description);
        entry->native = backend_.realise(form->description, *this);
        // The window is registered before its Load handler runs, so the handler can already reach
        // its controls through native().
        loaded_.emplace(std::string(name), std::move(entry));
        run_handler(name, Event::kLoad, {});
        if (!is_loaded(name)) return;  // its own Load handler unloaded it
    }
    native(name).show_and_activate();
}

void WindowRegistry::hide_window(std::string_view name)
{
    if (is_loaded(name)) native(name).hide();
}

void WindowRegistry::unload_window(std::string_view name)
{
    // Erasing destroys the entry's NativeWindow, which closes the window; a name that is not
    // loaded is ignored.
    if (const auto it = loaded_.find(name); it != loaded_.end()) loaded_.erase(it);
}

void WindowRegistry::end_application()
{
    throw ApplicationEnded{};
}

void WindowRegistry::report_error(std::string_view message)
{
    backend_.show_error(message);
}

void WindowRegistry::start()
{
    // Going through dispatch means a start-up window that ends the application, or is unloaded or
    // left hidden by its Load handler, ends it here rather than leaving an empty event loop.
    dispatch([this] { show_window(forms_.startup_window); });
}

bool WindowRegistry::is_loaded(std::string_view name) const
{
    return loaded_.find(name) != loaded_.end();
}

bool WindowRegistry::is_visible(std::string_view name) const
{
    return is_loaded(name) && native(name).is_visible();
}

NativeWindow& WindowRegistry::native(std::string_view name) const
{
    const auto it = loaded_.find(name);
    if (it == loaded_.end())
        throw std::logic_error(std::string("window not loaded: ").append(name));
    return *it->second->native;
}

void WindowRegistry::on_click(std::string_view window, ControlRef source)
{
    // Capturing by reference is enough because dispatch runs the step before returning.
    dispatch([&] { run_handler(window, Event::kClick, source); });
}

void WindowRegistry::on_close_requested(std::string_view window)
{
    dispatch([&] { unload_window(window); });
}

template <typename Step>
void WindowRegistry::dispatch(Step&& step)
{
    if (ended_) return;
    try {
        step();
    } catch (const ApplicationEnded&) {
        finish();
        return;
    }
    // For example, closing the only visible window while others are loaded but hidden unloads it
    // and then finishes the application.
    if (!any_visible()) finish();
}

void WindowRegistry::run_handler(std::string_view window, Event event, ControlRef source)
{
    const auto it = loaded_.find(window);
    if (it == loaded_.end()) return;
    const Action* found = it->second->handlers.find(event, source);
    if (!found) return;
    // A handler may unload its own window, and the table with it.
    const Action action = *found;
    // FormContext keeps only a view, so it gets this local copy, which stays valid whatever the
    // handler unloads.
    const std::string window_name(window);
    FormContext context(*this, window_name);
    action(context);
}

bool WindowRegistry::any_visible() const
{
    for (const auto& [name, entry] : loaded_) {
        if (entry->native->is_visible()) return true;
    }
    return false;
}

void WindowRegistry::finish()
{
    ended_ = true;
    // Every native window is destroyed before the loop is asked to quit.
    loaded_.clear();
    backend_.quit_event_loop(0);
}

}  // namespace rivaroz::app
