#pragma once

#include "app/handlers.h"

namespace rivaroz::forms {

// The splash picture shown at start-up; a click on it brings the menu strip
// forward. It stays loaded, hidden, until the program ends.
class Form3 final : public app::Form {
public:
    const ui::WindowDescription& description() const override;
    void attach_handlers(app::HandlerTable& handlers) const override;
};

}  // namespace rivaroz::forms
