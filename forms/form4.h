#pragma once

#include "app/handlers.h"

namespace rivaroz::forms {

// The farewell picture, shown by the exit sequence.
class Form4 final : public app::Form {
public:
    const ui::WindowDescription& description() const override;
    void attach_handlers(app::HandlerTable& handlers) const override;
};

}  // namespace rivaroz::forms
