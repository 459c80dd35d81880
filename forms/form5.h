#pragma once

#include <array>
#include <string_view>

#include "app/handlers.h"

namespace rivaroz::forms {

// Which panel of the help window a selector text shows. Compared whole and
// case-sensitively; a text matching no row leaves the panels as they are.
struct HelpTopic {
    std::string_view text;
    std::string_view panel;
};

// The four list entries in list order, then the empty text, which shows the
// blank panel.
inline constexpr std::array<HelpTopic, 5> kHelpTopics{{
    {"Menu", "Frame6"},
    {"Como entrar a los fractales", "Frame7"},
    {"Dentro de los fractales", "Frame8"},
    {"Como salir", "Frame9"},
    {"", "Frame1"},
}};
inline constexpr std::size_t kHelpListEntries = 4;

// The help window: a topic selector over five stacked panels.
class Form5 final : public app::Form {
public:
    const ui::WindowDescription& description() const override;
    void attach_handlers(app::HandlerTable& handlers) const override;
};

}  // namespace rivaroz::forms
