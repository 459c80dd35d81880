#pragma once

#include "app/handlers.h"

namespace rivaroz::forms {

// The help window: a topic selector over five stacked panels.
class Form5 final : public app::Form {
public:
    const ui::WindowDescription& description() const override;
    void attach_handlers(app::HandlerTable& handlers) const override;
};

}  // namespace rivaroz::forms
