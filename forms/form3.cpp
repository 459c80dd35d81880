#include "forms/form3.h"

#include "app/window_registry.h"

namespace rivaroz::forms {

namespace {

constexpr ui::WindowDescription kForm3{
    .name = "Form3",
    .caption = "Form3",
    .border_style = ui::BorderStyle::None,
    .client = {255, 1350, 9000, 3405},
    .in_task_bar = false,
    .picture = ui::Asset::SplashPicture,
};

}  // namespace

const ui::WindowDescription& Form3::description() const { return kForm3; }

void Form3::attach_handlers(app::HandlerTable& handlers) const {
    handlers.on_window_click([](app::FormContext& context) {
        context.registry().hide_window("Form3");
        context.registry().show_window("Form1");
    });
}

}  // namespace rivaroz::forms
