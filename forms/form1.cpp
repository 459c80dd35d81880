#include "forms/form1.h"

#include "app/sequences.h"
#include "app/window_registry.h"
#include "platform/launch.h"

namespace rivaroz::forms {

namespace {

using ui::MenuItem;

constexpr MenuItem kFractalE[] = {
    {"mulbo", "Fractal &Ulbo"},
    {"movrel", "Fractal &Ovrel"},
};
constexpr MenuItem kFractalC[] = {
    {"mdorvane", "Fractal &Dorvane"},
    {"mdilka", "Fractal D&ilka"},
};
constexpr MenuItem kFractalG[] = {
    {"mbelquin", "Fractal &Belquin"},
    {"mkortiva", "Fractal &Kortiva"},
    {"mnubrel", "Fractal &Nubrel"},
    {"mjuvano", "Fractal &Juvano"},
};
constexpr MenuItem kFractalP[] = {
    {"mwezla", "Fractal &Wezla"},
    {"mfenrit", "Fractal &Fenrit"},
    {"mhoxtel", "Fractal &Hoxtel"},
};
constexpr MenuItem kMenu[] = {
    {"mfrac", "Fractal &E", kFractalE},
    {"mfracc", "Fractal &C", kFractalC},
    {"mfracg", "Fractal &G", kFractalG},
    {"mfract", "Fractal &P", kFractalP},
    {"mhelp", "&Ayuda"},
    {"mabout", "A&cerda de ...."},
    {"mexit", "&Salida"},
};

constexpr ui::WindowDescription kForm1{
    .name = "Form1",
    .caption = "DODA",
    .border_style = ui::BorderStyle::FixedSingle,
    .client = {15, 630, 9510, 0},
    .min_button = false,
    .max_button = false,
    .icon = ui::Asset::ApplicationIcon,
    .menu = kMenu,
};

void launch(app::FormContext& context, std::string_view path) {
    try {
        const double task_id = platform::launch_program(path, platform::kNormalFocus);
        static_cast<void>(task_id);  // nothing about a started program is kept
    } catch (const platform::LaunchError& failure) {
        context.registry().report_error(failure.what());
    }
}

}  // namespace

const ui::WindowDescription& Form1::description() const { return kForm1; }

void Form1::attach_handlers(app::HandlerTable& handlers) const {
    handlers.on_load([](app::FormContext& context) {
        context.registry().hide_window("Form1");
        context.registry().show_window("Form3");
    });
    for (const auto& entry : kLaunchTable) {
        handlers.on_click({entry.item}, [path = entry.path](app::FormContext& context) { launch(context, path); });
    }
    handlers.on_click({"mhelp"}, [](app::FormContext& context) { context.registry().show_window("Form5"); });
    handlers.on_click({"mabout"}, [](app::FormContext& context) { context.registry().show_window("Form2"); });
    handlers.on_click({"mexit"}, [](app::FormContext& context) { app::run_exit_sequence(context.registry()); });
}

}  // namespace rivaroz::forms
