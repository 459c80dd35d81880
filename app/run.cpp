/*
 * Runs start-up, then the back end's loop, unless start-up already ended the application, in which
 * case it returns 0.
 */
#include "app/run.h"

namespace rivaroz::app {

int run_application(Backend& backend, FormTable forms)
{
    WindowRegistry registry(backend, std::move(forms));
    registry.start();
    if (registry.has_ended()) return 0;
    return backend.run_event_loop();
}

}  // namespace rivaroz::app
