#pragma once

#include "app/backend.h"
#include "app/window_registry.h"

namespace rivaroz::app {

// The process entry once a back end exists: start-up, then user events until
// the application ends. Returns the process exit code.
int run_application(Backend& backend, FormTable forms);

}  // namespace rivaroz::app
