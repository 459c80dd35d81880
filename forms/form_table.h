#pragma once

#include "app/handlers.h"

namespace rivaroz::forms {

// The program's five windows; start-up loads the menu strip.
app::FormTable program_forms();

}  // namespace rivaroz::forms
