#pragma once

#include <memory>
#include <string_view>

#include "app/handlers.h"

namespace rivaroz::forms {

// The program's windows by name; nullptr for a name that is none of them.
std::unique_ptr<app::Form> make_form(std::string_view name);

}  // namespace rivaroz::forms
