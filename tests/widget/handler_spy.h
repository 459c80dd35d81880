/*
 * Wraps each form's handler-attaching function so that each Load, window Click, control Click and
 * menu Click action it registers first appends a label to a shared runs vector and then does its
 * own work. forms copies the program's table and gives each form a SpiedHandlers in place of its
 * attach function. A SpiedHandlers lets the original attach into a private table, then registers
 * each found action again, wrapped. SpiedAppFixture builds the registry from these forms, and
 * tests take runs.size() as a mark and count what follows it. Its destructor drops the registry
 * first, because the wrapped actions refer to runs.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/window_registry.h"
#include "app_fixture.h"
#include "backends/qt/qt_native_window.h"
#include "forms/form_table.h"

namespace rivaroz::testing {

// The program's own forms, each handler wrapped so that it records its run
// ("Form5 Load", "Form5 Combo1", "Form1 mhelp") before doing its work.
class HandlerSpy {
public:
    app::FormTable forms()
    {
        app::FormTable table = forms::program_forms();
        for (app::Form& form : table.forms) form.attach_handlers = spied(form);
        return table;
    }

    // How many runs of `handler` were recorded since `from`.
    long count(const std::string& handler, std::size_t from = 0) const
    {
        // Counts the exact matches of the label from index from onward. Passing a mark taken
        // before an action counts only that action's runs.
        return std::count(runs.begin() + static_cast<long>(from), runs.end(), handler);
    }

    std::vector<std::string> runs;

private:
    // Attaches the form's own handlers, each wrapped to record its run.
    class SpiedHandlers {
    public:
        SpiedHandlers(const app::Form& inner, std::vector<std::string>& runs)
            : description_(inner.description), inner_(inner.attach_handlers), runs_(runs)
        {}

        const ui::WindowDescription& description() const { return description_; }

        void operator()(app::HandlerTable& handlers) const
        {
            app::HandlerTable own;
            // The original handlers are collected into own. Only Load, window Click, control Click
            // and menu Click actions are passed on to the registry.
            if (inner_) inner_(own);
            const std::string window(description().name);
            if (const app::Action* load = own.find(app::Event::kLoad, {}))
                handlers.on_load(wrap(*load, window + " Load"));
            if (const app::Action* click = own.find(app::Event::kClick, {})) {
                handlers.on_window_click(wrap(*click, window + " Click"));
            }
            for (const auto& control : description().controls) {
                const app::ControlRef ref{control.name, control.index};
                std::string label = window + " " + std::string(control.name);
                // An indexed control's label gets its index in brackets, for example "Form5
                // Combo1(2)".
                if (control.index != ui::kNoIndex)
                    label.append("(").append(std::to_string(control.index)).append(")");
                if (const app::Action* click = own.find(app::Event::kClick, ref))
                    handlers.on_click(ref, wrap(*click, label));
            }
            attach_menu(own, handlers, description().menu, window);
        }

    private:
        app::Action wrap(app::Action action, std::string label) const
        {
            // runs is captured by reference, so the spy has to outlive every window whose actions
            // carry this wrapper.
            return [action = std::move(action), label = std::move(label),
                    &runs = runs_](app::FormContext& context) {
                runs.push_back(label);
                action(context);
            };
        }

        void attach_menu(const app::HandlerTable& own, app::HandlerTable& handlers,
                         std::span<const ui::MenuItem> items, const std::string& window) const
        {
            for (const auto& item : items) {
                // Recurses into the submenu first, so children are attached before their parent
                // item.
                attach_menu(own, handlers, item.children, window);
                if (const app::Action* click = own.find(app::Event::kClick, {item.name})) {
                    handlers.on_click({item.name},
                                      wrap(*click, window + " " + std::string(item.name)));
                }
            }
        }

        const ui::WindowDescription& description_;
        std::function<void(app::HandlerTable&)> inner_;
        std::vector<std::string>& runs_;
    };

    SpiedHandlers spied(const app::Form& form) { return SpiedHandlers(form, runs); }
};

// The program's registry built on spied forms, with the strip started.
class SpiedAppFixture : public AppFixture {
protected:
    // Replaces the registry built by AppFixture's constructor. spy is a member, so it already
    // exists when this body runs.
    SpiedAppFixture() { registry = std::make_unique<app::WindowRegistry>(backend, spy.forms()); }
    // The windows go before the spy that their handlers record into.
    ~SpiedAppFixture() override
    {
        registry.reset();
        settle();
    }

    QWidget& control(std::string_view window, app::ControlRef ref) const
    {
        return static_cast<qt::QtNativeWindow&>(registry->native(window)).control(ref);
    }
    template <typename Widget>
    Widget& control_as(std::string_view window, app::ControlRef ref) const
    {
        // A reference dynamic_cast throws std::bad_cast when the control is of another type.
        return dynamic_cast<Widget&>(control(window, ref));
    }

    HandlerSpy spy;
};

}  // namespace rivaroz::testing
