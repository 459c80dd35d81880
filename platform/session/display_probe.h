#pragma once

#include "platform/session/display_plan.h"
#include "platform/session/session_environment.h"

namespace rivaroz::session {

// Connects to the display server and hangs up again, as the toolkit would
// connect, so a display that is named but not there is found before the
// toolkit aborts on it.
bool display_opens(const DisplayCandidate& candidate, const SessionEnvironment& environment);

bool any_display_opens(const DisplayPlan& plan, const SessionEnvironment& environment);

}  // namespace rivaroz::session
