#include "forms/form2.h"

#include "app/window_registry.h"

namespace rivaroz::forms {

namespace {

using enum ui::ControlKind;
using ui::kNoIndex;

constexpr ui::FontDescription kSansSerif12{"MS Sans Serif", 12};
constexpr ui::FontDescription kSansSerif13{"MS Sans Serif", 13.5};
constexpr ui::FontDescription kSlicker21{"Slicker", 21.75};
constexpr ui::FontDescription kDahrlin27{"Dahrlin", 27.75};

// Uppermost first. Every label is transparent over the emblem; the two short
// rules frame the maker's name.
constexpr ui::ControlDescription kControls[] = {
    {CommandButton, "Command1", kNoIndex, {}, {4560, 6480, 1335, 375}, "&Continua", nullptr, false, 0},
    {Line, "Line2", 1, {}, {}, {}, nullptr, false, -1, {5880, 5880, 4200, 5880}},
    {Line, "Line2", 0, {}, {}, {}, nullptr, false, -1, {1800, 5880, 120, 5880}},
    {Label, "Label14", kNoIndex, {}, {240, 6480, 4215, 255}, "Villa Almena, 14 de marzo de 1997", nullptr, true},
    {Label, "Label13", kNoIndex, {}, {240, 6000, 5655, 495}, "E-mail : orvalix@example.com", &kSansSerif13, true},
    {Label, "Label12", kNoIndex, {}, {3000, 4920, 2655, 255}, "Villa Almena, 1997", &kSansSerif12, true},
    {Label, "Label11", kNoIndex, {}, {1920, 5280, 2175, 615}, "Orvalix", &kDahrlin27, true},
    {Label, "Label10", kNoIndex, {}, {360, 4920, 2415, 375}, "Derechos reservados", &kSansSerif12, true},
    {Label, "Label9", kNoIndex, {}, {2760, 4320, 2895, 495}, "Matías Arredondo Lugo", &kSansSerif12, true},
    {Label, "Label8", kNoIndex, {}, {2760, 3960, 3255, 375}, "Nicanor Velasco Urdiales", &kSansSerif12, true},
    {Label, "Label7", kNoIndex, {}, {960, 3600, 3855, 375}, "Diseño Grafico :  Irene Balmaceda", &kSansSerif12, true},
    {Label, "Label6", kNoIndex, {}, {960, 3240, 5055, 495}, "Interfaz a Windows : Leandro Quesada Ruiz", &kSansSerif12,
     true},
    {Label, "Label5", kNoIndex, {}, {960, 2760, 3015, 375}, "Graficos :  Ulises Tamariz", &kSansSerif12, true},
    {Label, "Label4", kNoIndex, {}, {240, 1680, 3255, 495}, "Programación :", &kSansSerif12, true},
    {Label, "Label3", kNoIndex, {}, {240, 1200, 3255, 375}, "Version 2.2 ", &kSansSerif12, true},
    {Label, "Label2", kNoIndex, {}, {240, 840, 5535, 615}, "Fractales en 3D. ", &kSansSerif13, true},
    {Line, "Line1", kNoIndex, {}, {}, {}, nullptr, false, -1, {120, 600, 6000, 600}},
    {Label, "Label1", kNoIndex, {}, {120, 120, 1455, 615}, "Doda ", &kSlicker21, true},
};

constexpr ui::WindowDescription kForm2{
    .name = "Form2",
    .caption = "Doda",
    .border_style = ui::BorderStyle::None,
    .client = {1755, 75, 6000, 6960},
    .in_task_bar = false,
    .icon = ui::Asset::ApplicationIcon,
    .picture = ui::Asset::EmblemPicture,
    .controls = kControls,
};

}  // namespace

const ui::WindowDescription& Form2::description() const { return kForm2; }

void Form2::attach_handlers(app::HandlerTable& handlers) const {
    handlers.on_click({"Command1"}, [](app::FormContext& context) {
        context.registry().hide_window("Form2");
        context.registry().unload_window("Form2");
    });
}

}  // namespace rivaroz::forms
