/*
 * Keeps each window's handlers as bindings of event, source name, index and action, searched in
 * the order they were added, and checks them against the window's description before it is
 * realised. FormTable looks up a window's description by name. FormContext reaches its window's
 * controls through the registry, using the window name it was built with. A binding with an empty
 * name stands for the window itself; every other binding must name a command menu item or a
 * described control that is not a Line.
 */
#include "app/handlers.h"

#include <stdexcept>
#include <string>

#include "app/window_registry.h"
#include "ui/realisation_plan.h"

namespace rivaroz::app {

namespace {

// Only leaf items are compared by name; an item with children is searched through but never
// matches itself, so a drop-down's title can never be the source of a handler.
bool is_command(std::span<const ui::MenuItem> items, std::string_view name)
{
    for (const auto& item : items) {
        if (item.children.empty() ? item.name == name : is_command(item.children, name))
            return true;
    }
    return false;
}

// The described control that `ref` names, or nullptr.
const ui::ControlDescription* find_control(std::span<const ui::ControlDescription> controls,
                                           ControlRef ref)
{
    // A control matches only when both name and index agree, so `Label3` with no index and
    // `Label3(0)` are different sources.
    for (const auto& control : controls) {
        if (control.name == ref.name && control.index == ref.index) return &control;
    }
    return nullptr;
}

}  // namespace

NativeWindow& FormContext::controls() const
{
    return registry_.native(window_);
}

const Form* FormTable::find(std::string_view name) const
{
    for (const Form& form : forms) {
        if (form.description.name == name) return &form;
    }
    return nullptr;
}

void HandlerTable::on_load(Action action)
{
    bindings_.push_back({Event::kLoad, {}, ui::kNoIndex, std::move(action)});
}

void HandlerTable::on_click(ControlRef source, Action action)
{
    bindings_.push_back({Event::kClick, source.name, source.index, std::move(action)});
}

void HandlerTable::on_window_click(Action action)
{
    bindings_.push_back({Event::kClick, {}, ui::kNoIndex, std::move(action)});
}

const Action* HandlerTable::find(Event event, ControlRef source) const
{
    // The first matching binding wins, so a second action added for the same event and source is
    // never run.
    for (const auto& binding : bindings_) {
        if (binding.event == event && binding.name == source.name &&
            binding.index == source.index) {
            return &binding.action;
        }
    }
    return nullptr;
}

void HandlerTable::check_against(const ui::WindowDescription& description) const
{
    for (const auto& binding : bindings_) {
        // Bindings for the window itself and for command menu items need no described control.
        if (binding.name.empty() || is_command(description.menu, binding.name)) continue;
        const ui::ControlDescription* control =
            find_control(description.controls, {binding.name, binding.index});
        // A Line is a drawing: the plan makes no control of it, so nothing
        // could ever raise its events.
        if (control && control->kind != ui::ControlKind::kLine) continue;
        // The message starts with the window's name, and its wording tells a Line apart from a
        // name the description lacks.
        std::string what(description.name);
        what.append(control ? " has a handler for line " : " has a handler for unknown source ")
            .append(ui::control_display_name(binding.name, binding.index));
        throw std::logic_error(what);
    }
}

}  // namespace rivaroz::app
