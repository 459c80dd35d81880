#pragma once

#include <string>
#include <string_view>

#include "platform/session/display_plan.h"

namespace rivaroz::session {

// One line, without the newline, telling why `program` cannot show a window:
// the displays of `plan` it tried, or that none is set.
std::string no_display_message(std::string_view program, const DisplayPlan& plan);

}  // namespace rivaroz::session
