/*
 * Describes the credits card, a borderless window kept out of the task bar, with the emblem as its
 * picture and transparent labels, rules and one button over it. Its only handler is for that
 * button, which hides the card and then unloads it through the registry.
 */
#include "forms/form_units.h"

#include "app/window_registry.h"

namespace rivaroz::forms {

namespace {

using ui::button;
using ui::label;
using ui::line;

// A font is a name and a point size; fractional sizes such as 13.5 are kept as given.
constexpr ui::FontDescription kSansSerif12{"MS Sans Serif", 12};
constexpr ui::FontDescription kSansSerif13{"MS Sans Serif", 13.5};
constexpr ui::FontDescription kSlicker21{"Slicker", 21.75};
constexpr ui::FontDescription kDahrlin27{"Dahrlin", 27.75};

// Every label is transparent over the emblem.
constexpr ui::LabelOptions kPlain{.transparent = true};
// These options point at the font constants above, which are namespace-scope constexpr objects and
// so outlive every description that refers to them.
constexpr ui::LabelOptions kSansSerif12Text{.font = &kSansSerif12, .transparent = true};
constexpr ui::LabelOptions kSansSerif13Text{.font = &kSansSerif13, .transparent = true};

// Uppermost first. The two short rules frame the maker's name.
constexpr ui::ControlDescription kControls[] = {
    button("Command1", {4560, 6480, 1335, 375}, "&Continua", {.tab_index = 0}),
    line({"Line2", 1}, {5880, 5880, 4200, 5880}),
    line({"Line2", 0}, {1800, 5880, 120, 5880}),
    label("Label14", {240, 6480, 4215, 255}, "Villa Almena, 14 de marzo de 1997", kPlain),
    label("Label13", {240, 6000, 5655, 495}, "E-mail : orvalix@example.com", kSansSerif13Text),
    label("Label12", {3000, 4920, 2655, 255}, "Villa Almena, 1997", kSansSerif12Text),
    label("Label11", {1920, 5280, 2175, 615}, "Orvalix",
          {.font = &kDahrlin27, .transparent = true}),
    label("Label10", {360, 4920, 2415, 375}, "Derechos reservados", kSansSerif12Text),
    label("Label9", {2760, 4320, 2895, 495}, "Matías Arredondo Lugo", kSansSerif12Text),
    label("Label8", {2760, 3960, 3255, 375}, "Nicanor Velasco Urdiales", kSansSerif12Text),
    label("Label7", {960, 3600, 3855, 375}, "Diseño Grafico :  Irene Balmaceda", kSansSerif12Text),
    label("Label6", {960, 3240, 5055, 495}, "Interfaz a Windows : Leandro Quesada Ruiz",
          kSansSerif12Text),
    label("Label5", {960, 2760, 3015, 375}, "Graficos :  Ulises Tamariz", kSansSerif12Text),
    label("Label4", {240, 1680, 3255, 495}, "Programación :", kSansSerif12Text),
    label("Label3", {240, 1200, 3255, 375}, "Version 2.2 ", kSansSerif12Text),
    label("Label2", {240, 840, 5535, 615}, "Fractales en 3D. ", kSansSerif13Text),
    line("Line1", {120, 600, 6000, 600}),
    label("Label1", {120, 120, 1455, 615}, "Doda ", {.font = &kSlicker21, .transparent = true}),
};

}  // namespace

// With in_task_bar false, the Win32 back end's frame_style_for gives this window WS_EX_TOOLWINDOW
// instead of WS_EX_APPWINDOW.
constexpr ui::WindowDescription kForm2{
    .name = "Form2",
    .caption = "Doda",
    .border_style = ui::BorderStyle::kNone,
    .client = {1755, 75, 6000, 6960},
    .in_task_bar = false,
    .icon = ui::Asset::kApplicationIcon,
    .picture = ui::Asset::kEmblemPicture,
    .controls = kControls,
};

void attach_form2_handlers(app::HandlerTable& handlers)
{
    // The card is hidden before it is unloaded, within the same click.
    handlers.on_click({"Command1"}, [](app::FormContext& context) {
        context.registry().hide_window("Form2");
        context.registry().unload_window("Form2");
    });
}

}  // namespace rivaroz::forms
