/*
 * Describes the main window, a fixed-border strip whose menu lists the fractal headings followed
 * by help, about and exit, and wires its handlers. On load it hides itself and shows the splash.
 * Each launch-table item starts its program. The command items open the help window or the credits
 * card, or run the exit sequence through the window registry.
 */
#include "forms/form_units.h"

#include <algorithm>
#include <array>

#include "app/window_registry.h"
#include "forms/fractal_menu.h"
#include "platform/launch.h"

namespace rivaroz::forms {

namespace {

constexpr ui::MenuItem kCommands[] = {
    {"mhelp", "&Ayuda"},
    {"mabout", "A&cerda de ...."},
    {"mexit", "&Salida"},
};

// The fractal headings, then the three commands.
constexpr auto kMenu = [] {
    // The array's size is computed at compile time from both sources, so adding a heading or a
    // command grows it without edits here.
    std::array<ui::MenuItem, kFractalHeadings.size() + std::size(kCommands)> menu{};
    const auto after_headings =
        std::copy(kFractalHeadings.begin(), kFractalHeadings.end(), menu.begin());
    // The commands are copied starting where the headings ended.
    std::copy(std::begin(kCommands), std::end(kCommands), after_headings);
    return menu;
}();

}  // namespace

constexpr ui::WindowDescription kForm1{
    .name = "Form1",
    .caption = "DODA",
    .border_style = ui::BorderStyle::kFixedSingle,
    .client = {15, 630, 9510, 0},
    .min_button = false,
    .max_button = false,
    .icon = ui::Asset::kApplicationIcon,
    .menu = kMenu,
};

namespace {

void launch(app::FormContext& context, std::string_view path)
{
    // A launch failure is reported through the registry instead of escaping the click handler.
    try {
        const double task_id = platform::launch_program(path, platform::kNormalFocus);
        static_cast<void>(task_id);  // nothing about a started program is kept
    } catch (const platform::LaunchError& failure) {
        context.registry().report_error(failure.what());
    }
}

// The exit sequence: the farewell is shown and the program ends at once,
// without waiting for the farewell to be painted or clicked.
void leave(app::FormContext& context)
{
    context.registry().show_window("Form4");
    // The farewell is shown before the main window is unloaded, and end_application comes last.
    context.registry().unload_window("Form1");
    context.registry().end_application();
}

}  // namespace

void attach_form1_handlers(app::HandlerTable& handlers)
{
    handlers.on_load([](app::FormContext& context) {
        context.registry().hide_window("Form1");
        context.registry().show_window("Form3");
    });
    for (const auto& entry : kLaunchTable) {
        // Each item's lambda captures its own path by value, so it does not refer back to the loop
        // entry.
        handlers.on_click({entry.item}, [path = entry.path](app::FormContext& context) {
            launch(context, path);
        });
    }
    handlers.on_click({"mhelp"},
                      [](app::FormContext& context) { context.registry().show_window("Form5"); });
    handlers.on_click({"mabout"},
                      [](app::FormContext& context) { context.registry().show_window("Form2"); });
    handlers.on_click({"mexit"}, leave);
}

}  // namespace rivaroz::forms
