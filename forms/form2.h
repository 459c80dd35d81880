#pragma once

#include "app/handlers.h"

namespace rivaroz::forms {

// The credits card: the emblem with the credits over it, closed by its one
// button.
class Form2 final : public app::Form {
public:
    const ui::WindowDescription& description() const override;
    void attach_handlers(app::HandlerTable& handlers) const override;
};

}  // namespace rivaroz::forms
