#include "forms/form5.h"

#include <array>
#include <string>
#include <string_view>

namespace rivaroz::forms {

namespace {

using enum ui::ControlKind;
using ui::kNoIndex;

constexpr ui::FontDescription kSansSerif12{"MS Sans Serif", 12};
constexpr ui::FontDescription kSlicker15{"Slicker", 15.75};

constexpr ui::Rect kPanel{240, 1440, 5295, 2175};

// Uppermost first: the selector, the blank panel over the four topic panels,
// then what is drawn on the window itself. The Label3 members picture the
// menu bar of the main window, in two rows.
constexpr ui::ControlDescription kControls[] = {
    {ComboBox, "Combo1", kNoIndex, {}, {2040, 840, 3495, 315}, {}, nullptr, false, 0},
    {Frame, "Frame1", kNoIndex, {}, kPanel, {}},
    {Frame, "Frame9", kNoIndex, {}, kPanel, "Como Salir"},
    {Label, "Label8", 1, "Frame9", {360, 840, 4455, 735},
     "Para salir del programa ejecutado oprima la tecla ESC y para salir del programa DODA seleccione  en el "
     "menú la opcion &Salida"},
    {Frame, "Frame8", kNoIndex, {}, kPanel, "Dentro de..."},
    {Label, "Label7", 1, "Frame8", {480, 960, 4335, 255},
     "Para cambiar de  fractal rápidamente oprima cualquier tecla"},
    {Frame, "Frame7", kNoIndex, {}, kPanel, "Como entrar"},
    {Label, "Label6", 1, "Frame7", {360, 960, 4575, 375},
     "Se accesa al menú ( Vease ayuda de menú) y se toma cualquier indice dentro del comando."},
    {Frame, "Frame6", kNoIndex, {}, kPanel, "Menu"},
    {Label, "Label4", 1, "Frame6", {120, 1080, 4455, 255}, "Cada uno de los comandos pueden ser accesados por medio "},
    {Label, "Label5", 1, "Frame6", {120, 1320, 5055, 375},
     "de la combinacion de teclas ATL + la letra subrayada ó directamente con el mouse"},
    {Label, "Label3", 13, "Frame6", {120, 480, 735, 255}, "Fractal &E"},
    {Label, "Label3", 12, "Frame6", {840, 480, 735, 255}, "Fractal &C"},
    {Label, "Label3", 11, "Frame6", {1560, 480, 735, 255}, "Fractal &G"},
    {Label, "Label3", 10, "Frame6", {2280, 480, 735, 255}, "Fractal &P"},
    {Label, "Label3", 9, "Frame6", {3120, 480, 615, 255}, "&Ayuda"},
    {Label, "Label3", 8, "Frame6", {3720, 480, 1095, 255}, "A&cerca de ...."},
    {Label, "Label3", 7, "Frame6", {120, 720, 495, 255}, "&Salida"},
    {Label, "Label1", kNoIndex, {}, {240, 840, 3855, 375}, "Ayuda Sobre :", &kSansSerif12, true},
    {Line, "Line1", kNoIndex, {}, {}, {}, nullptr, false, -1, {0, 480, 5760, 480}},
    {Label, "Label2", kNoIndex, {}, {240, 120, 5775, 615}, "Ayuda", &kSlicker15, true},
};

constexpr ui::WindowDescription kForm5{
    .name = "Form5",
    .caption = "DODA",
    .border_style = ui::BorderStyle::FixedSingle,
    .client = {1905, 1215, 5775, 3900},
    .min_button = false,
    .max_button = false,
    .icon = ui::Asset::ApplicationIcon,
    .controls = kControls,
};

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

void fill_topic_list(app::FormContext& context) {
    app::NativeWindow& controls = context.controls();
    for (std::size_t entry = 0; entry < kHelpListEntries; ++entry) {
        controls.append_list_entry(kSelector, kHelpTopics[entry].text);
    }
    controls.set_control_text(kSelector, controls.list_entry(kSelector, 0));
}

// All five visibilities change within this one handler, so no mixed state is
// ever painted.
void select_help_topic(app::FormContext& context) {
    app::NativeWindow& controls = context.controls();
    const std::string text = controls.control_text(kSelector);
    for (const HelpTopic& topic : kHelpTopics) {
        if (topic.text != text) continue;
        for (const HelpTopic& each : kHelpTopics) controls.set_control_visible({each.panel}, each.panel == topic.panel);
        return;
    }
}

}  // namespace

const ui::WindowDescription& Form5::description() const { return kForm5; }

void Form5::attach_handlers(app::HandlerTable& handlers) const {
    handlers.on_load(fill_topic_list);
    handlers.on_click(kSelector, select_help_topic);
}

}  // namespace rivaroz::forms
