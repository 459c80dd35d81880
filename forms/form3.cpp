/*
 * Describes the borderless splash window that shows the splash picture and is kept out of the task
 * bar. A click anywhere on it hides the splash and shows the main window through the registry.
 */
#include "forms/form_units.h"

#include "app/window_registry.h"

namespace rivaroz::forms {

constexpr ui::WindowDescription kForm3{
    .name = "Form3",
    .caption = "Form3",
    .border_style = ui::BorderStyle::kNone,
    .client = {255, 1350, 9000, 3405},
    .in_task_bar = false,
    .picture = ui::Asset::kSplashPicture,
};

void attach_form3_handlers(app::HandlerTable& handlers)
{
    handlers.on_window_click([](app::FormContext& context) {
        context.registry().hide_window("Form3");
        context.registry().show_window("Form1");
    });
}

}  // namespace rivaroz::forms
