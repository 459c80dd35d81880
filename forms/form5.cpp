#include "forms/form_units.h"

#include <array>
#include <string>
#include <string_view>

namespace rivaroz::forms {

namespace {

using ui::combo;
using ui::frame;
using ui::label;
using ui::line;

constexpr ui::FontDescription kSansSerif12{"MS Sans Serif", 12};
constexpr ui::FontDescription kSlicker15{"Slicker", 15.75};

constexpr ui::Rect kPanel{240, 1440, 5295, 2175};

// Uppermost first: the selector, the blank panel over the four topic panels,
// then what is drawn on the window itself. The Label3 members picture the
// menu bar of the main window, in two rows.
constexpr ui::ControlDescription kControls[] = {
    combo("Combo1", {2040, 840, 3495, 315}, {.tab_index = 0}),
    frame("Frame1", kPanel),
    frame("Frame9", kPanel, "Como Salir"),
    label({"Label8", 1}, {360, 840, 4455, 735},
          "Para salir del programa ejecutado oprima la tecla ESC y para salir del programa DODA "
          "seleccione  en el "
          "menú la opcion &Salida",
          {.container = "Frame9"}),
    frame("Frame8", kPanel, "Dentro de..."),
    label({"Label7", 1}, {480, 960, 4335, 255},
          "Para cambiar de  fractal rápidamente oprima cualquier tecla", {.container = "Frame8"}),
    frame("Frame7", kPanel, "Como entrar"),
    label({"Label6", 1}, {360, 960, 4575, 375},
          "Se accesa al menú ( Vease ayuda de menú) y se toma cualquier indice dentro del comando.",
          {.container = "Frame7"}),
    frame("Frame6", kPanel, "Menu"),
    label({"Label4", 1}, {120, 1080, 4455, 255},
          "Cada uno de los comandos pueden ser accesados por medio ", {.container = "Frame6"}),
    label({"Label5", 1}, {120, 1320, 5055, 375},
          "de la combinacion de teclas ATL + la letra subrayada ó directamente con el mouse",
          {.container = "Frame6"}),
    label({"Label3", 13}, {120, 480, 735, 255}, "Fractal &E", {.container = "Frame6"}),
    label({"Label3", 12}, {840, 480, 735, 255}, "Fractal &C", {.container = "Frame6"}),
    label({"Label3", 11}, {1560, 480, 735, 255}, "Fractal &G", {.container = "Frame6"}),
    label({"Label3", 10}, {2280, 480, 735, 255}, "Fractal &P", {.container = "Frame6"}),
    label({"Label3", 9}, {3120, 480, 615, 255}, "&Ayuda", {.container = "Frame6"}),
    label({"Label3", 8}, {3720, 480, 1095, 255}, "A&cerca de ....", {.container = "Frame6"}),
    label({"Label3", 7}, {120, 720, 495, 255}, "&Salida", {.container = "Frame6"}),
    label("Label1", {240, 840, 3855, 375},
          "Ayuda Sobre :", {.font = &kSansSerif12, .transparent = true}),
    line("Line1", {0, 480, 5760, 480}),
    label("Label2", {240, 120, 5775, 615}, "Ayuda", {.font = &kSlicker15, .transparent = true}),
};

}  // namespace

constexpr ui::WindowDescription kForm5{
    .name = "Form5",
    .caption = "DODA",
    .border_style = ui::BorderStyle::kFixedSingle,
    .client = {1905, 1215, 5775, 3900},
    .min_button = false,
    .max_button = false,
    .icon = ui::Asset::kApplicationIcon,
    .controls = kControls,
};

namespace {

constexpr app::ControlRef kSelector{"Combo1"};

// Which panel a selector text shows. Compared whole and
// case-sensitively; a text matching no row leaves the panels as they are.
struct HelpTopic {
    std::string_view text;
    std::string_view panel;
};

// The four list entries in list order, then the empty text, which shows the
// blank panel.
constexpr std::array<HelpTopic, 5> kHelpTopics{{
    {"Menu", "Frame6"},
    {"Como entrar a los fractales", "Frame7"},
    {"Dentro de los fractales", "Frame8"},
    {"Como salir", "Frame9"},
    {"", "Frame1"},
}};
constexpr std::size_t kHelpListEntries = 4;

void fill_topic_list(app::FormContext& context)
{
    app::NativeWindow& controls = context.controls();
    for (std::size_t entry = 0; entry < kHelpListEntries; ++entry) {
        controls.append_list_entry(kSelector, kHelpTopics[entry].text);
    }
    controls.set_control_text(kSelector, controls.list_entry(kSelector, 0));
}

// All five visibilities change within this one handler, so no mixed state is
// ever painted.
void select_help_topic(app::FormContext& context)
{
    app::NativeWindow& controls = context.controls();
    const std::string text = controls.control_text(kSelector);
    for (const HelpTopic& topic : kHelpTopics) {
        if (topic.text != text) continue;
        for (const HelpTopic& each : kHelpTopics)
            controls.set_control_visible({each.panel}, each.panel == topic.panel);
        return;
    }
}

}  // namespace

void attach_form5_handlers(app::HandlerTable& handlers)
{
    handlers.on_load(fill_topic_list);
    handlers.on_click(kSelector, select_help_topic);
}

}  // namespace rivaroz::forms
